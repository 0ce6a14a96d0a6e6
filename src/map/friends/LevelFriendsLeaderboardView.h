#pragma once
// The friends' score table of one level, inside the pre-level popup and the
// level end screen. Logged in to the social network: the player and the
// friends who have reached the level, ranked by their best score on it, and a
// request for fresh friend scores whose answer rebuilds the table once. Not
// logged in: the connect panel or the cross-promotion part, and a wait for
// one login.
//
// Rules:
// - The level is an index of the "Default" level list; the friends' scores
//   are the score row whose id is that index in decimal.
// - A friend is listed only with an entry in that row and a furthest level
//   at or above the index; the player's own id is never a friend row. The
//   player's row is always there (name "Me" when empty) with the stored best
//   score, or the running level's score in the scene "Game" when higher.
// - Rows are ranked from 1 by score, highest first; equal scores in no set order.
// - Logged out: the connect panel shows exactly when the age gate allowed
//   social features ("isSocialNetworkAllowed" 1) and no cross-promotion part
//   is set or cross promotion is off; the cross-promotion part exactly when
//   cross promotion is on and social features are allowed.
// - A login heard while the view is not active in the scene only stops the
//   listening; each listener is present at most once and leaves with the view.
// - A row's reward button sends a gift of a life to that friend when online
//   (then asks the model sync to upload); an exception is logged and kept in;
//   the button is hidden in every case.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/map/LevelFriendsLeaderboard.h"
#include "contracts/server/ISyncService.h"
#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/ISocialSync.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "contracts/social/SocialSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/levels/LevelStateModel.h"
#include "kernel/ioc/GameView.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "popups/frame/SceneLinks.h"
#include "server/reachability/NetworkCheck.h"
#include "social/relationships/RelationshipStateModel.h"
#include "social/requests/RequestsManager.h"
#include "social/state/SocialStateModel.h"
#include "social/views/PictureLoadingManager.h"

namespace Zintar {

class FBFriendListElement;

class LevelFriendsLeaderboardView final : public engine::CopyableComponent<LevelFriendsLeaderboardView, GameView>,
                                          public LevelFriendsLeaderboardBase {
public:
    static constexpr const char* LogTag = "MapPlayerLeaderboardView: ";
    // The player's row.
    static constexpr engine::Color32 PlayerRowColor{255, 192, 0, 255};
    static constexpr int FakeFriendsTarget = 10;

    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<ISocialSync> socialSync;
    std::shared_ptr<RelationshipStateModel> relationshipStateModel;
    std::shared_ptr<RelationshipScoreStateModel> relationshipScoreStateModel;
    std::shared_ptr<SocialStateModel> socialStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<RequestsManager> requestsManager;
    std::shared_ptr<ISyncService> syncService;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<PictureLoadingManager> pictureLoadingManager;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> socialNetworkLoginCompletedSignal;
    std::shared_ptr<RelationshipsScoresUpdateSignal> relationshipsScoresUpdateSignal;
    std::shared_ptr<RelationshipsUpdateSignal> relationshipsUpdateSignal;

    engine::Ref<engine::SceneObject> parent;
    // One row (carries an FBFriendListElement).
    engine::Ref<engine::SceneObject> rowTemplate;
    engine::Ref<engine::SceneObject> connectedPanel;
    engine::Ref<engine::SceneObject> notConnectedPanel;
    engine::Ref<engine::SceneObject> notConnectedPartWithCrossPromotion;
    std::vector<std::shared_ptr<engine::Sprite>> fakeFriendsAvatars;

    int level = -1;
    std::vector<std::string> imageUrls;
    std::vector<engine::Ref<engine::Image>> imageObjects;
    std::vector<engine::Ref<FBFriendListElement>> meAndFriendsItems;
    // The scene references by path (scene data).
    SceneLinks sceneLinks;

    LevelFriendsLeaderboardView();
    LevelFriendsLeaderboardView(const LevelFriendsLeaderboardView& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void CheckLoginAndShowleaderboard(int levelIndex) override;
    void ShowFBLeaderboard(int levelIndex);
    void OnSocialLoginCompleted(bool isLoggedIn, std::string userId);
    void OnRelationshipsScoresUpdateComplete(std::set<std::string> levels);
    void OnRelationshipsUpdateComplete();
    void PictureLoaderCallback(std::shared_ptr<engine::Sprite> sprite, int index);
    FBFriendListElement* GetLeaderboardElement();
    // One gift of a life to every row built, the player's own included.
    void OnClickHandlerSendLife();
    void SendEnergyToFriend(const std::string& friendId);
    // Pads the rows to ten with made-up friends from the general parameters.
    void AddFakeFriendsToList();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    bool LoggedIn() const { return socialNetworkService && socialNetworkService->IsLoggedIn(); }
    int PlayerScore(int levelIndex) const;
    FBFriendListElement* MakeRow(const std::string& name, int score, const std::string& id);
    bool loginListening_ = false, scoresListening_ = false, relationshipsListening_ = false;
};

// One row of the table.
class FBFriendListElement final : public engine::CopyableComponent<FBFriendListElement> {
public:
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> score;
    engine::Ref<engine::Button> rewardButton;
    engine::Ref<LevelFriendsLeaderboardView> leaderboardView;
    std::string ID;
    int scoreNumber = 0;
    SceneLinks sceneLinks;

    FBFriendListElement() = default;
    FBFriendListElement(const FBFriendListElement& other);

    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnClickHandlerRewardButton();
    void DisableRewardButton();

protected:
    void OnCreate() override;
};

}  // namespace Zintar
