/*
 * Connects a scene object's video to the native campaign and plays it there. Enabling puts the
 * component into the campaign's registry under its location, or waits for the hub's ready event to
 * try again. Outside editor mode, Play needs the campaign that registration found: it reads the
 * location's properties, keeps the video id and file path, and starts a coroutine that prepares
 * and then plays the engine's player. The registered flag tells disabling and destruction whether
 * there is an entry to take back.
 */
#include "vexa/campaign/VexaNativeCampaignVideoPlayer.h"

#include "platform/engine/Application.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StreamingAssets.h"
#include "vexa/campaign/VexaNativeCampaign.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

std::filesystem::path VexaNativeCampaignVideoPlayer::TemporaryCachePath() {
    return engine::Application::persistentDataPath() / "Cache";
}

// A refused location also leads to the retry, since TryRegister answers false for it as well. The
// nonzero listener id keeps a second enable from adding another retry.
void VexaNativeCampaignVideoPlayer::OnEnable() {
    if (registered_) return;
    if (TryRegister(false)) return;
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub == nullptr || readyListener_ != 0) return;
    readyListener_ = hub->onVexaReady.Add([this] {
        // Dropping the listener first makes this a single retry, whatever TryRegister answers.
        DropRetry();
        if (!registered_ && isActiveAndEnabled()) TryRegister(true);
    });
}

// `lastTry` only chooses how a missing campaign is logged; the registration steps are the same.
bool VexaNativeCampaignVideoPlayer::TryRegister(bool lastTry) {
    campaign_ = std::dynamic_pointer_cast<VexaNativeCampaign>(VexaMgr::Instance().GetNativeCampaign());
    if (!campaign_) {
        if (lastTry)
            engine::Debug::LogError("VexaNativeCampaignVideoPlayer: the video player exists but the native campaign "
                                    "service is not initiated");
        else
            engine::Debug::Log("VexaNativeCampaignVideoPlayer: the video player exists but the native campaign service "
                               "is not initiated; it will try again when the SDK is initiated");
        return false;
    }
    // On refusal `registered_` stays false, so disabling this component does not remove the entry
    // of the player that holds the location.
    if (!campaign_->AddVideoPlayer(location, this)) {
        engine::Debug::LogError("VexaNativeCampaignVideoPlayer: the location " + location + " has a video player already");
        return false;
    }
    registered_ = true;
    if (auto* button = sceneObject().GetComponent<engine::Button>()) {
        clickListener_ = button->onClick.AddListener([this] {
            // The id is read at the time of the click, so it is the one from the latest successful
            // Configure, and empty before the first.
            if (campaign_) campaign_->OnClick(videoId_);
        });
    }
    return true;
}

void VexaNativeCampaignVideoPlayer::DropRetry() {
    if (readyListener_ == 0) return;
    if (VexaEventSystem* hub = VexaEventSystem::Instance()) hub->onVexaReady.Remove(readyListener_);
    readyListener_ = 0;
}

void VexaNativeCampaignVideoPlayer::OnDisable() {
    DropRetry();
    if (!registered_) return;
    registered_ = false;
    // Hide must come before RemoveVideoPlayer, because the campaign finds the player to stop
    // through its registry.
    if (videoPlayer_ && videoPlayer_->isPlaying() && campaign_) campaign_->Hide(location);
    if (auto* button = sceneObject().GetComponent<engine::Button>(); button && clickListener_ != 0)
        button->onClick.RemoveListener(clickListener_);
    clickListener_ = 0;
    if (campaign_) campaign_->RemoveVideoPlayer(location);
}

void VexaNativeCampaignVideoPlayer::OnDestroyed() {
    DropRetry();
    // The registry keeps a plain pointer, so an entry still present here has to go before the
    // object does. After OnDisable the flag is already false and nothing is removed twice.
    if (registered_ && campaign_) campaign_->RemoveVideoPlayer(location);
    registered_ = false;
}

// The id and cache path are written only after every check has passed, so a failed load leaves the
// previous values in place.
bool VexaNativeCampaignVideoPlayer::Configure(const std::string& where) {
    engine::Debug::Log("VexaNativeCampaignVideoPlayer::Load location - " + where);
    if (where.empty() || !campaign_) return false;
    const std::optional<nlohmann::json> properties = campaign_->GetVideoProperties(where);
    if (!properties) {
        engine::Debug::LogError("VexaNativeCampaignVideoPlayer::Load got null properties");
        return false;
    }
    const auto id = properties->find("videoId");
    const auto path = properties->find("path");
    if (id == properties->end() || !id->is_string() || path == properties->end() || !path->is_string()) {
        engine::Debug::LogError("VexaNativeCampaignVideoPlayer::Load could not parse properties");
        return false;
    }
    const auto local = properties->find("localFile");
    // Anything but a JSON true counts as false, even the text "true". With path "a.mp4" and no
    // "localFile", the result is <persistent data>/Cache/a.mp4.
    const bool localFile = local != properties->end() && local->is_boolean() && local->get<bool>();
    const std::filesystem::path base = localFile ? engine::StreamingAssets::Path() : TemporaryCachePath();
    cachePath_ = (base / path->get<std::string>()).string();
    videoId_ = id->get<std::string>();
    engine::Debug::Log("VexaNativeCampaignVideoPlayer::Load loading videoId = " + videoId_ + " videoPath = " +
                       path->get<std::string>() + " cachePath = " + cachePath_);
    return true;
}

engine::VideoPlayer& VexaNativeCampaignVideoPlayer::EnsurePlayer() {
    if (!videoPlayer_) {
        videoPlayer_ = sceneObject().GetComponent<engine::VideoPlayer>();
        if (!videoPlayer_) {
            auto* player = sceneObject().AddComponent<engine::VideoPlayer>();
            player->playOnAwake = false;
            videoPlayer_ = player;
        }
        // An existing player on the object gets the same settings as a new one, so playback waits
        // for LoadAndPlay.
        videoPlayer_->playOnAwake = false;
        videoPlayer_->isLooping = true;
    }
    return *videoPlayer_;
}

// True means that loading has started; an error while preparing comes later and is only logged.
bool VexaNativeCampaignVideoPlayer::Play(bool editorMode) {
    if (!editorMode && !Configure(location)) return false;
    StartCoroutine(LoadAndPlay(this, editorMode));
    return true;
}

void VexaNativeCampaignVideoPlayer::Stop() {
    if (videoPlayer_) videoPlayer_->Stop();
}

engine::Routine VexaNativeCampaignVideoPlayer::LoadAndPlay(VexaNativeCampaignVideoPlayer* self, bool editorMode) {
    engine::VideoPlayer& player = self->EnsurePlayer();
    if (editorMode && self->editorTestModeOnlyVideo) {
        player.source = engine::VideoSource::VideoClip;
        player.clip = self->editorTestModeOnlyVideo;
    } else {
        player.source = engine::VideoSource::Url;
        player.url = editorMode ? (engine::StreamingAssets::Path() / "Default.mp4").string() : self->cachePath_;
    }
    auto failed = std::make_shared<bool>(false);
    // Each handler removes both, so it needs both ids, and the second is known only after the
    // first handler is added. The shared pair lets them read the ids when they run.
    auto ids = std::make_shared<std::pair<int, int>>();
    ids->first = player.AddPrepareCompleted([ids](engine::VideoPlayer& p) {
        p.RemovePrepareCompleted(ids->first);
        p.RemoveErrorReceived(ids->second);
        engine::Debug::Log("VexaNativeCampaignVideoPlayer::OnComplete");
    });
    ids->second = player.AddErrorReceived([ids, failed](engine::VideoPlayer& p, const std::string& message) {
        p.RemovePrepareCompleted(ids->first);
        p.RemoveErrorReceived(ids->second);
        *failed = true;
        engine::Debug::LogError("VexaNativeCampaignVideoPlayer::OnError: " + message);
    });
    player.Prepare();
    while (!player.isPrepared()) {
        // After an error the player may never become prepared, so this check is what ends the
        // loop.
        if (*failed) co_return;
        co_yield nullptr;
    }
    engine::Debug::Log("VexaNativeCampaignVideoPlayer::LoadAndPlay video is perpared and called to play");
    // The raw image is optional; without one the video still plays.
    if (auto* image = self->sceneObject().GetComponent<engine::RawImage>()) image->texture = player.texture();
    player.Play();
}

}  // namespace Zintar::Plugins::Vexa
