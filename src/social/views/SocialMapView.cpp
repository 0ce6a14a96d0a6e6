/*
 * Fetches the pictures of the player and the friends and passes them with a level to the displayer
 * found on the view's object. Registration and the relationships signal both lead to ShowImage,
 * which starts one ShowOne routine per picture. Attach has to find the displayer first, since
 * ShowImage drops pictures without one. The routines can outlast the view, so they hold a Ref to
 * it and test that before using it.
 */
#include "social/views/SocialMapView.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "social/pictures/PictureTexture.h"

namespace Zintar {

void SocialMapView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(socialStateModel);
    in.Into(syncService);
    in.Into(relationshipStateModel);
    in.Into(remoteImageService);
    in.Into(routineRunner);
    in.Into(relationshipsUpdateSignal);
    // This signal may be unbound and its pointer null, which is why AddListeners tests it while
    // the relationships signal is used directly.
    in.IntoOptional(socialImageReadySignal);
}

void SocialMapView::OnRegister() {
    GameView::OnRegister();
    Attach();
}

void SocialMapView::Attach() {
    displayer_ = engine::Ref<IMapImagesDisplayer>(sceneObject().GetComponent<IMapImagesDisplayer>());
    if (!displayer_) engine::Debug::LogError("Cannot find a behaviour implementing the map images displayer interface");
    // Runs even when no displayer was found; ShowImage then returns before asking for a download.
    ShowImagesOnMap();
}

void SocialMapView::AddListeners() {
    GameView::AddListeners();
    relationshipsListener_ = relationshipsUpdateSignal->AddListener([this] {
        engine::Debug::Log("MapView.OnRelationshipsUpdated triggered - Attempt to display friends images");
        ShowFriendsImages();
    });
    // Heard and left alone: the player's picture follows the next map visit.
    if (socialImageReadySignal) imageListener_ = socialImageReadySignal->AddListener([](const std::string&) {});
}

void SocialMapView::RemoveListeners() {
    if (relationshipsUpdateSignal && relationshipsListener_) relationshipsUpdateSignal->RemoveListener(relationshipsListener_);
    if (socialImageReadySignal && imageListener_) socialImageReadySignal->RemoveListener(imageListener_);
    relationshipsListener_ = {};
    imageListener_ = {};
    GameView::RemoveListeners();
}

void SocialMapView::ShowImagesOnMap() {
    ShowPlayerImage();
    ShowFriendsImages();
}

void SocialMapView::ShowPlayerImage() {
    if (!socialStateModel || !socialStateModel->HasProfileImage()) return;
    // Without a sync service the level is 0, which ShowOne rejects once the download is in.
    ShowImage(socialStateModel->GetProfileImage().value.value_or(""), syncService ? syncService->GetMaxProgress() : 0);
}

void SocialMapView::ShowFriendsImages() {
    if (!relationshipStateModel) return;
    // The ids are copied out, so the routine walks its own list and not the model's rows.
    std::vector<std::string> ids;
    for (const auto& row : relationshipStateModel->GetAllSharedState()) ids.push_back(row.id);
    engine::Debug::LogWarning("MapPlayerView: Getting list of friends. Friend count " +
                              std::to_string(relationshipStateModel->GetFriendCount()));
    routineRunner->StartRoutine(ShowFriends(this, engine::Ref<SocialMapView>(this), std::move(ids)));
}

engine::Routine SocialMapView::ShowFriends(SocialMapView* self, engine::Ref<SocialMapView> alive,
                                           std::vector<std::string> ids) {
    // The routine is static and self is a plain pointer, so alive must be tested before self is
    // touched. Image and level are read from the model here, when the routine runs, not when it
    // was started.
    if (!alive) co_return;
    engine::Debug::LogWarning("MapPlayerView: Showing image thumbnails of friends per level");
    for (const std::string& id : ids) {
        if (!alive) co_return;
        self->ShowImage(self->relationshipStateModel->GetFriendImage(id), self->relationshipStateModel->GetFriendMaxLevel(id));
    }
}

void SocialMapView::ShowImage(const std::string& url, int level) {
    // Leaving early here saves the download for pictures that could not be shown.
    if (url.empty() || !displayer_ || !remoteImageService) return;
    routineRunner->StartRoutine(ShowOne(engine::Ref<SocialMapView>(this), remoteImageService->getCachedDownload(url), level));
}

engine::Routine SocialMapView::ShowOne(engine::Ref<SocialMapView> alive, std::shared_ptr<RemoteImageDownload> download,
                                       int level) {
    if (!download) co_return;
    co_yield download;
    // The view may have been destroyed during the wait, so it is looked up again through the Ref.
    // The download itself is kept alive by the shared pointer the routine holds.
    SocialMapView* self = alive.Get();
    if (!self || !self->displayer_ || level <= 0 || !download->error().empty()) co_return;
    if (auto texture = PictureTexture::FromBytes(download->bytes(), download->url()))
        self->displayer_->DisplayImageForLevel(level, texture);
}

}  // namespace Zintar
