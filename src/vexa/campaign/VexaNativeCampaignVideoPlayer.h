#pragma once
// A scene component that plays a native campaign's video with the engine's
// video player in the raw image of its object, for one location.
//
// Rules:
//   - Enabled: registers with the SDK's native campaign (once while
//     registered) and reports clicks of its object's button as OnClick(VideoId).
//     Without a native campaign yet it logs that and tries once more when the
//     hub reports the SDK ready; a second failure is logged as an error.
//   - Disabled: leaves the registry, hides a playing video (Hide(location)),
//     drops its click listener and any pending retry.
//   - Play(editorMode): outside editor mode the location's properties must
//     give "videoId" and "path" texts (else false); "localFile" true puts the
//     path under the streaming assets, otherwise under the temporary cache
//     folder (<persistent data>/Cache). Then the video is prepared and, once
//     prepared, shown in the raw image and played looping; an error while
//     preparing is logged and ends the attempt.
//   - In editor mode the clip `editorTestModeOnlyVideo` plays, else the
//     streaming assets' "Default.mp4".
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/VideoPlayer.h"

namespace Zintar::Plugins::Vexa {

class VexaNativeCampaign;

class VexaNativeCampaignVideoPlayer final : public engine::Component {
public:
    std::string location = "homeScreen";
    std::shared_ptr<engine::VideoClip> editorTestModeOnlyVideo;

    bool Play(bool editorMode);
    void Stop();
    const std::string& VideoId() const { return videoId_; }
    const std::string& CachePath() const { return cachePath_; }
    bool Registered() const { return registered_; }
    // The engine's player on this object; none before the first Play.
    engine::VideoPlayer* Player() const { return videoPlayer_; }

    // The folder of downloaded campaign videos.
    static std::filesystem::path TemporaryCachePath();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    bool TryRegister(bool lastTry);
    bool Configure(const std::string& location);
    engine::VideoPlayer& EnsurePlayer();
    void DropRetry();
    static engine::Routine LoadAndPlay(VexaNativeCampaignVideoPlayer* self, bool editorMode);

    bool registered_ = false;
    std::string videoId_;
    std::string cachePath_;
    engine::VideoPlayer* videoPlayer_ = nullptr;
    std::uint64_t clickListener_ = 0;
    std::int64_t readyListener_ = 0;
    std::shared_ptr<VexaNativeCampaign> campaign_;
};

}  // namespace Zintar::Plugins::Vexa
