/*
 * Builds the friends' score table and keeps it up to date. CheckLoginAndShowleaderboard is the way
 * in: it stores the level, picks the panel to show, and either waits for a login or asks for
 * scores and draws at once from the data at hand. The signal handlers later redraw for the stored
 * level and take themselves off their signal. Rows are clones of rowTemplate that refer back to
 * the view, so a click on a row ends in SendEnergyToFriend. The lists imageUrls and imageObjects
 * are filled in step, because a loaded picture comes back with nothing but its index.
 */
#include "map/friends/LevelFriendsLeaderboardView.h"

#include <algorithm>
#include <exception>

#include "contracts/gameplay/Game.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/ioc/InjectionBinder.h"
#include "popups/frame/ListRows.h"

namespace Zintar {

namespace {

using ListRows::DestroyChildren;
using ListRows::SetShown;

}  // namespace

// --- FBFriendListElement -----------------------------------------------------

FBFriendListElement::FBFriendListElement(const FBFriendListElement& other)
    : CopyableComponent(other),
      background(other.background),
      rank(other.rank),
      avatar(other.avatar),
      name(other.name),
      score(other.score),
      rewardButton(other.rewardButton),
      leaderboardView(other.leaderboardView),
      ID(other.ID),
      scoreNumber(other.scoreNumber),
      sceneLinks(other.sceneLinks) {}

// Runs for the template's clones too. The texts and pictures are not set here but by the view, in
// MakeRow and AddFakeFriendsToList.
void FBFriendListElement::OnCreate() {
    sceneLinks.Link(*this, "background", background);
    sceneLinks.Link(*this, "rank", rank);
    sceneLinks.Link(*this, "avatar", avatar);
    sceneLinks.Link(*this, "name", name);
    sceneLinks.Link(*this, "score", score);
    sceneLinks.Link(*this, "rewardButton", rewardButton);
    SetEnabled(false);
}

// The copy constructor takes over the template's references as they are, and this pass lets each
// one be moved to the clone's own objects. A new reference field has to be added in both places.
void FBFriendListElement::RemapReferences(const engine::CloneMap& map) {
    map.Remap(background);
    map.Remap(rank);
    map.Remap(avatar);
    map.Remap(name);
    map.Remap(score);
    map.Remap(rewardButton);
    map.Remap(leaderboardView);
}

// The table is built on the first call and shared by all rows. The string is the name the handler
// is reached by, so it must stay the same when the method is renamed.
const engine::MessageTable* FBFriendListElement::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable().Add("OnClickHandlerRewardButton", &FBFriendListElement::OnClickHandlerRewardButton);
    return &table;
}

// Needs the view for its services: without a view, or offline, no gift is sent and the click only
// hides the button. The catch lies before the hiding, so a send that throws a std::exception still
// reaches DisableRewardButton.
void FBFriendListElement::OnClickHandlerRewardButton() {
    auto* view = leaderboardView.Get();
    if (view && view->networkCheck && view->networkCheck->HasInternetConnection()) {
        try {
            view->SendEnergyToFriend(ID);
        } catch (const std::exception& e) {
            engine::Debug::Log("Exception while sending energy to friend " + ID + " : " + e.what());
        }
    }
    DisableRewardButton();
}

// Deactivates the button's whole scene object, so it disappears instead of only refusing clicks.
void FBFriendListElement::DisableRewardButton() {
    if (auto* button = rewardButton.Get()) button->sceneObject().SetActive(false);
}

// --- LevelFriendsLeaderboardView ---------------------------------------------

LevelFriendsLeaderboardView::LevelFriendsLeaderboardView() { meAndFriendsItems.reserve(30); }

// Copies just the scene references, avatars and links. Services, the level, the built rows and the
// listening flags start afresh; a copied flag would make OnDestroyed remove listeners this copy
// never added. The reserve is repeated because copying does not carry capacity over; 30 is no
// limit on the rows.
LevelFriendsLeaderboardView::LevelFriendsLeaderboardView(const LevelFriendsLeaderboardView& other)
    : CopyableComponent(other),
      parent(other.parent),
      rowTemplate(other.rowTemplate),
      connectedPanel(other.connectedPanel),
      notConnectedPanel(other.notConnectedPanel),
      notConnectedPartWithCrossPromotion(other.notConnectedPartWithCrossPromotion),
      fakeFriendsAvatars(other.fakeFriendsAvatars),
      sceneLinks(other.sceneLinks) {
    meAndFriendsItems.reserve(30);
}

void LevelFriendsLeaderboardView::OnCreate() {
    sceneLinks.Link(*this, "parent", parent);
    sceneLinks.Link(*this, "rowTemplate", rowTemplate);
    sceneLinks.Link(*this, "connectedPanel", connectedPanel);
    sceneLinks.Link(*this, "notConnectedPanel", notConnectedPanel);
    sceneLinks.Link(*this, "notConnectedPartWithCrossPromotion", notConnectedPartWithCrossPromotion);
    GameView::OnCreate();
}

// Most uses check for null, but ShowFBLeaderboard reads relationshipStateModel directly, so
// injection has to come before the first draw.
void LevelFriendsLeaderboardView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(socialNetworkService);
    in.Into(socialSync);
    in.Into(relationshipStateModel);
    in.Into(relationshipScoreStateModel);
    in.Into(socialStateModel);
    in.Into(levelStateModel);
    in.Into(mapConfigModel);
    in.Into(generalServices);
    in.Into(generalParameterConfigModel);
    in.Into(requestsManager);
    in.Into(syncService);
    in.Into(networkCheck);
    in.Into(pictureLoadingManager);
    in.Into(socialNetworkLoginCompletedSignal);
    in.Into(relationshipsScoresUpdateSignal);
    in.Into(relationshipsUpdateSignal);
}

void LevelFriendsLeaderboardView::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(parent);
    map.Remap(rowTemplate);
    map.Remap(connectedPanel);
    map.Remap(notConnectedPanel);
    map.Remap(notConnectedPartWithCrossPromotion);
}

// Starts from the base class's table, so the handlers GameView declares stay reachable beside the
// one added here.
const engine::MessageTable* LevelFriendsLeaderboardView::Messages() const {
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages())
            .Add("OnClickHandlerSendLife", &LevelFriendsLeaderboardView::OnClickHandlerSendLife);
    return &table;
}

// A flag is set only after its signal was found non-null, which is why the signals are used here
// without a check. The listeners leave before the base class tears down.
void LevelFriendsLeaderboardView::OnDestroyed() {
    using V = LevelFriendsLeaderboardView;
    if (loginListening_) socialNetworkLoginCompletedSignal->RemoveListener(this, &V::OnSocialLoginCompleted);
    if (scoresListening_) relationshipsScoresUpdateSignal->RemoveListener(this, &V::OnRelationshipsScoresUpdateComplete);
    if (relationshipsListening_) relationshipsUpdateSignal->RemoveListener(this, &V::OnRelationshipsUpdateComplete);
    loginListening_ = scoresListening_ = relationshipsListening_ = false;
    GameView::OnDestroyed();
}

void LevelFriendsLeaderboardView::CheckLoginAndShowleaderboard(int levelIndex) {
    using V = LevelFriendsLeaderboardView;
    // Stored before anything else, because the signal handlers take no level of their own and
    // redraw for this one.
    level = levelIndex;
    if (!LoggedIn()) {
        SetShown(connectedPanel, false);
        // A missing preference counts as not allowed. With social features allowed, cross
        // promotion on and its part set, only that part shows; with cross promotion off, only the
        // connect panel shows; with social features not allowed, both are hidden.
        const bool allowed = engine::PlayerPrefs::GetInt("isSocialNetworkAllowed", 0) == 1;
        const bool crossPromotion = generalServices && generalServices->CrossPromotionIsEnabled();
        if (notConnectedPanel.Get())
            SetShown(notConnectedPanel, allowed && (!notConnectedPartWithCrossPromotion.Get() || !crossPromotion));
        if (notConnectedPartWithCrossPromotion.Get()) SetShown(notConnectedPartWithCrossPromotion, crossPromotion && allowed);
        if (socialNetworkLoginCompletedSignal) {
            // Removing first keeps one registration however often the table is opened while logged
            // out; without it one login would run the handler several times.
            socialNetworkLoginCompletedSignal->RemoveListener(this, &V::OnSocialLoginCompleted);
            socialNetworkLoginCompletedSignal->AddListener(this, &V::OnSocialLoginCompleted);
            loginListening_ = true;
        }
        return;
    }
    if (socialSync) socialSync->RefreshRelationsScores(std::to_string(level));
    // Each logged-in pass asks for scores again and arms this listener again, since the handler
    // removes itself after one answer.
    if (relationshipsScoresUpdateSignal) {
        relationshipsScoresUpdateSignal->RemoveListener(this, &V::OnRelationshipsScoresUpdateComplete);
        relationshipsScoresUpdateSignal->AddListener(this, &V::OnRelationshipsScoresUpdateComplete);
        scoresListening_ = true;
    }
    SetShown(connectedPanel, true);
    if (notConnectedPanel.Get()) SetShown(notConnectedPanel, false);
    if (notConnectedPartWithCrossPromotion.Get()) SetShown(notConnectedPartWithCrossPromotion, false);
    // Draws at once from the scores already in the model, so the table is not empty while the
    // request is running.
    ShowFBLeaderboard(level);
}

// Starts from the stored best score; an index outside the level list, or a missing config or
// model, leaves it at 0. In the scene "Game" the running score replaces it only when higher:
// stored 1200 and running 1500 gives 1500, running 900 leaves 1200.
int LevelFriendsLeaderboardView::PlayerScore(int levelIndex) const {
    int score = 0;
    const auto map = mapConfigModel ? mapConfigModel->GetMapConfigById("Default") : nullptr;
    if (map && levelIndex >= 0 && levelIndex < static_cast<int>(map->levelNames.size()) && levelStateModel)
        score = levelStateModel->GetLevel(map->levelNames[static_cast<std::size_t>(levelIndex)]).score;
    if (engine::SceneManager::GetActiveScene().name() == "Game")
        if (auto* game = GameBase::game(); game && game->LevelScore() > score) score = game->LevelScore();
    return score;
}

// Clones the template and ties the clone to this view, without which its reward button would find
// no services. The caller has to place the row under the parent. Returns null when there is no
// template or it lacks the row component.
FBFriendListElement* LevelFriendsLeaderboardView::GetLeaderboardElement() {
    auto* original = rowTemplate.Get();
    if (!original) return nullptr;
    auto* copy = engine::Instantiate(*original);
    // Activated explicitly, so the template itself may be kept inactive in the scene.
    copy->SetActive(true);
    auto* row = copy->GetComponent<FBFriendListElement>();
    if (!row) {
        engine::Debug::LogError("LevelFriendsLeaderboardView: the row template " + original->name() +
                                " has no FBFriendListElement");
        // The clone is already in the scene by now and would stay there as a stray object if it
        // were not destroyed.
        engine::Destroy(copy);
        return nullptr;
    }
    row->leaderboardView = this;
    return row;
}

// Fills a new row and enters it in both meAndFriendsItems and imageObjects. The caller must push
// the row's picture address to imageUrls as well, so that both lists keep the same order.
FBFriendListElement* LevelFriendsLeaderboardView::MakeRow(const std::string& name, int score, const std::string& id) {
    auto* row = GetLeaderboardElement();
    if (!row) return nullptr;
    if (auto* text = row->name.Get()) text->text = name;
    if (auto* text = row->score.Get()) text->text = std::to_string(score);
    row->scoreNumber = score;
    row->ID = id;
    // Pushed even when the row has no avatar image, because a skipped entry would shift the
    // pictures of all later rows. PictureLoaderCallback checks the reference.
    imageObjects.push_back(row->avatar);
    row->DisableRewardButton();
    meAndFriendsItems.emplace_back(row);
    return row;
}

// Rebuilds the whole table: destroys the old rows, creates the friends' rows and then the
// player's, starts the picture load, and finally sorts and places the rows. Nothing is reused from
// an earlier draw.
void LevelFriendsLeaderboardView::ShowFBLeaderboard(int levelIndex) {
    DestroyChildren(parent);
    std::vector<std::string> friends;
    for (const auto& row : relationshipStateModel->GetAllSharedState()) {
        engine::Debug::Log(std::string(LogTag) + "Getting shared item ID " + row.id);
        friends.push_back(row.id);
    }
    meAndFriendsItems.clear();
    engine::Debug::Log(std::string(LogTag) + "Showing FB friends leaderboard panel for level " + std::to_string(levelIndex));

    const std::string playerName = socialStateModel ? socialStateModel->GetPlayerName() : std::string();
    const std::string playerPicture =
        socialStateModel ? socialStateModel->GetProfileImage().value.value_or(std::string()) : std::string();
    const std::string playerId = socialStateModel ? socialStateModel->GetPlayerId() : std::string();
    const int playerScore = PlayerScore(levelIndex);

    // Both lists are emptied together, since an entry left in one would break the match by index.
    imageUrls.clear();
    imageObjects.clear();

    if (LoggedIn()) {
        const auto scores = relationshipScoreStateModel
                                ? relationshipScoreStateModel->GetScores(std::to_string(levelIndex))
                                : std::nullopt;
        // Without a score row for the level no friend is listed and only the player's row remains.
        // For index 12, a friend with an entry whose furthest level is 11 is skipped, while one at
        // 12 is listed.
        for (const auto& f : friends) {
            if (!scores || f == playerId) continue;
            const auto entry = std::find_if(scores->begin(), scores->end(), [&](const auto& s) { return s.playerId == f; });
            if (entry == scores->end()) continue;
            if (relationshipStateModel->GetFriendMaxLevel(f) < levelIndex) continue;
            imageUrls.push_back(relationshipStateModel->GetFriendImage(f));
            MakeRow(relationshipStateModel->GetFriendName(f), entry->score, f);
        }
    }

    // The player comes last in both lists: after two friend rows, the player's address and image
    // both have index 2.
    imageUrls.push_back(playerPicture);
    if (auto* me = MakeRow(playerName.empty() ? "Me" : playerName, playerScore, playerId))
        if (auto* background = me->background.Get()) background->color = engine::Color(PlayerRowColor);

    if (pictureLoadingManager) {
        // The load may finish after the view is gone, so the callback holds a Ref and asks it for
        // the view instead of keeping the raw pointer.
        engine::Ref<LevelFriendsLeaderboardView> self(this);
        pictureLoadingManager->LoadImages(imageUrls, [self](std::shared_ptr<engine::Sprite> sprite, int index) {
            if (auto* view = self.Get()) view->PictureLoaderCallback(std::move(sprite), index);
        });
    }

    // Sorting changes only meAndFriendsItems; imageObjects keeps the build order, so picture
    // indexes stay right. The sort is stable and the player was added last, so the player stands
    // below friends with the same score: friends with 500 and 300 and a player with 500 rank
    // friend, player, friend.
    std::stable_sort(meAndFriendsItems.begin(), meAndFriendsItems.end(), [](const auto& a, const auto& b) {
        return a.Get()->scoreNumber > b.Get()->scoreNumber;
    });
    int position = 0;
    for (const auto& item : meAndFriendsItems) {
        auto* row = item.Get();
        ++position;
        auto& t = row->transform();
        // Rows get their parent only now, in ranked order. Rotation, depth and scale are then
        // reset so that values from the template do not tilt, shift or resize the row.
        if (auto* p = parent.Get()) t.SetParent(&p->transform(), false);
        t.SetLocalRotation(engine::Quaternion::identity());
        auto local = t.localPosition();
        local.z = 0;
        t.SetLocalPosition(local);
        t.SetLocalScale(engine::Vector3::one());
        if (auto* text = row->rank.Get()) text->text = std::to_string(position);
        // Moving each row to the end in turn makes the child order equal to the ranking.
        t.SetAsLastSibling();
        row->DisableRewardButton();
    }
}

// The index is a place in imageObjects, not a rank. A missing sprite or an index beyond the
// current rows changes nothing, so the row keeps the picture it has.
void LevelFriendsLeaderboardView::PictureLoaderCallback(std::shared_ptr<engine::Sprite> sprite, int index) {
    if (!sprite || index < 0 || index >= static_cast<int>(imageObjects.size())) return;
    if (auto* image = imageObjects[static_cast<std::size_t>(index)].Get()) image->sprite = std::move(sprite);
}

// Ignores both arguments and asks the service again through LoggedIn.
void LevelFriendsLeaderboardView::OnSocialLoginCompleted(bool, std::string) {
    using V = LevelFriendsLeaderboardView;
    if (sceneObject().activeInHierarchy() && LoggedIn()) {
        if (socialSync) socialSync->RefreshRelationships();
        // Armed before the table is shown, so that the refreshed friend list leads to a second
        // draw through OnRelationshipsUpdateComplete.
        if (relationshipsUpdateSignal) {
            relationshipsUpdateSignal->RemoveListener(this, &V::OnRelationshipsUpdateComplete);
            relationshipsUpdateSignal->AddListener(this, &V::OnRelationshipsUpdateComplete);
            relationshipsListening_ = true;
        }
        CheckLoginAndShowleaderboard(level);
    }
    // The logged-in path of CheckLoginAndShowleaderboard does not add this listener again, so the
    // removal holds and the flag can be cleared.
    if (socialNetworkLoginCompletedSignal) socialNetworkLoginCompletedSignal->RemoveListener(this, &V::OnSocialLoginCompleted);
    loginListening_ = false;
}

// Does not look at which levels were updated; it redraws the stored level on the first answer and
// then stops listening.
void LevelFriendsLeaderboardView::OnRelationshipsScoresUpdateComplete(std::set<std::string>) {
    ShowFBLeaderboard(level);
    if (relationshipsScoresUpdateSignal)
        relationshipsScoresUpdateSignal->RemoveListener(this, &LevelFriendsLeaderboardView::OnRelationshipsScoresUpdateComplete);
    scoresListening_ = false;
}

// Goes through the login check instead of drawing directly, because new friends need new scores:
// this requests them and arms the score listener again. If the player has logged out meanwhile,
// the logged-out panels appear.
void LevelFriendsLeaderboardView::OnRelationshipsUpdateComplete() {
    CheckLoginAndShowleaderboard(level);
    if (relationshipsUpdateSignal)
        relationshipsUpdateSignal->RemoveListener(this, &LevelFriendsLeaderboardView::OnRelationshipsUpdateComplete);
    relationshipsListening_ = false;
}

// Sends one request for all ids together. Rows already destroyed are skipped, and with no rows the
// request goes out with an empty list.
void LevelFriendsLeaderboardView::OnClickHandlerSendLife() {
    std::vector<std::string> ids;
    for (const auto& item : meAndFriendsItems)
        if (auto* row = item.Get()) ids.push_back(row->ID);
    if (requestsManager) requestsManager->SendRequest(ids, Social::RequestType::gift);
}

// Does not check the connection itself; OnClickHandlerRewardButton does so before calling.
void LevelFriendsLeaderboardView::SendEnergyToFriend(const std::string& friendId) {
    if (requestsManager) requestsManager->SendRequest({friendId}, Social::RequestType::gift);
    if (syncService) syncService->SyncData();
}

void LevelFriendsLeaderboardView::AddFakeFriendsToList() {
    // With 4 rows this is 6, and the keys run from "fb_fake_friend_1" to "fb_fake_friend_6". With
    // 10 or more rows it is zero or negative and the loop does not run.
    const int missing = FakeFriendsTarget - static_cast<int>(meAndFriendsItems.size());
    for (int k = 1; k <= missing; ++k) {
        const std::string key = "fb_fake_friend_" + std::to_string(k);
        // Without the config model, or when it falls back to the default given, the row is called
        // "Friend" and has score 1.
        const std::string name = generalParameterConfigModel ? generalParameterConfigModel->GetString(key, "Friend") : "Friend";
        const int score = generalParameterConfigModel ? generalParameterConfigModel->GetInt(key + "_score", 1) : 1;
        auto* row = GetLeaderboardElement();
        if (!row) return;
        if (auto* text = row->name.Get()) text->text = name;
        if (auto* text = row->score.Get()) text->text = std::to_string(score);
        row->scoreNumber = score;
        // k counts from 1 and avatars from 0, so k = 1 takes avatar 0 and k = 10 takes avatar 9. A
        // shorter avatar list leaves the later rows with the template's picture.
        const auto avatar = static_cast<std::size_t>((k - 1) % 12);
        if (avatar < fakeFriendsAvatars.size())
            if (auto* image = row->avatar.Get()) image->sprite = fakeFriendsAvatars[avatar];
        // Kept out of imageObjects, so a picture load cannot overwrite the made-up avatar.
        meAndFriendsItems.emplace_back(row);
        if (auto* p = parent.Get()) row->transform().SetParent(&p->transform(), false);
    }
}

}  // namespace Zintar
