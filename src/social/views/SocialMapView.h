#pragma once
// Puts the pictures of the player and of the friends on the map, each at the
// furthest level reached (a view of the game context on the map's object).
//
// Rules:
// - The pictures go to the component of the view's own object that
//   implements IMapImagesDisplayer; without one the view logs an error and
//   shows nothing.
// - The player's picture is shown at the model sync's maximum progress when
//   the social state has one; a friend's at the friend's maximum level.
// - Pictures are shown once their download is in; an empty URL, a failed
//   download, bytes that are no picture and a level of 0 or less show nothing.
// - After RelationshipsUpdateSignal the friends' pictures are shown again.
#include <memory>
#include <string>

#include "contracts/server/ISyncService.h"
#include "contracts/social/IMapImagesDisplayer.h"
#include "contracts/social/SocialSignals.h"
#include "core/tasks/RoutineRunner.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Routine.h"
#include "server/images/RemoteImageService.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/state/SocialStateModel.h"

namespace Zintar {

class SocialMapView final : public engine::CopyableComponent<SocialMapView, GameView> {
public:
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<ISyncService> syncService;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;
    std::shared_ptr<RemoteImageService> remoteImageService;
    std::shared_ptr<IRoutineRunner> routineRunner;
    std::shared_ptr<RelationshipsUpdateSignal> relationshipsUpdateSignal;
    std::shared_ptr<SocialImageReadySignal> socialImageReadySignal;

    SocialMapView() = default;
    // A copy is a new view: nothing injected, no listener.
    SocialMapView(const SocialMapView& other) : engine::CopyableComponent<SocialMapView, GameView>(other) {}

    void Inject(ioc::Injector& in) override;
    // What registration does: finds the displayer on the view's object and shows the pictures.
    void Attach();
    void ShowImagesOnMap();
    void ShowFriendsImages();

protected:
    void OnRegister() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void ShowPlayerImage();
    void ShowImage(const std::string& url, int level);
    static engine::Routine ShowFriends(SocialMapView* self, engine::Ref<SocialMapView> alive,
                                       std::vector<std::string> ids);
    static engine::Routine ShowOne(engine::Ref<SocialMapView> alive, std::shared_ptr<RemoteImageDownload> download,
                                   int level);

    engine::Ref<IMapImagesDisplayer> displayer_;
    ioc::ListenerId relationshipsListener_;
    ioc::ListenerId imageListener_;
};

}  // namespace Zintar
