#pragma once
// The inbox's world: a real game database with the friends' rows and the
// request rows a test writes, the real request models and manager, the real
// lives service (five at most), the player "me", a popup manager that records
// what is added, and the messages list on its own object with two row
// templates (avatar, text, tick box) beside its two row parents. Its tick
// boxes are wired as the scene wires them: a row's box to the row's select
// handler, the select-all box to the list's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../economy/energy/EnergyFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "data/db/Sqlite.h"
#include "map/messages/MessagesListView.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "server/preferences/ZRPreferences.h"

namespace Zintar::testing {

// The social network with a login the test sets.
class LoginNetwork final : public NullSocialNetworkProvider {
public:
    bool loggedIn = false;
    bool IsLoggedIn() const override { return loggedIn; }
    std::string UserId() const override { return loggedIn ? "fb-me" : ""; }
};

class CountingSync final : public ISyncService {
public:
    int syncs = 0;
    int GetMaxProgress() override { return 0; }
    void ReportMaxProgress(int) override {}
    void SyncData() override { ++syncs; }
    void GetServerTime() override {}
};

struct InboxWorld : LevelPopupWorldOn<zintar::testing::EnergyTest> {
    using RequestType = Social::RequestType;
    using RequestStatus = Social::RequestStatus;

    std::shared_ptr<LoginNetwork> network = std::make_shared<LoginNetwork>();
    // The picture loader sees no login: it loads nothing (its downloads are the social views' tests).
    std::shared_ptr<NullSocialNetworkProvider> noPictures = std::make_shared<NullSocialNetworkProvider>();
    std::shared_ptr<CountingSync> sync = std::make_shared<CountingSync>();
    std::shared_ptr<RelationshipStateModel> relationships;
    std::shared_ptr<RequestStateModel> requests;
    std::shared_ptr<RequestsManager> manager;
    std::shared_ptr<PlayerInfoService> player = std::make_shared<PlayerInfoService>();
    std::shared_ptr<PictureLoadingManager> pictures = std::make_shared<PictureLoadingManager>();
    MessagesListView* list = nullptr;
    engine::SceneObject* listObject = nullptr;

    void SetUp() override {
        EnergyTest::SetUp();
        ZRPreferences::SetValue("playerId", std::string("me"));
        NotFirstRun();
        for (const char* table : {"request_state", "relationship_state"})
            Sql(Local(), std::string("DELETE FROM ") + table);
        Friend("ann", "Ann", "http://127.0.0.1:1/ann.png");
        Friend("bob", "Bob", "");
    }

    static void Shared(const std::string& table, const nlohmann::json& row) {
        SqliteConnection connection(Local(), SqliteConnection::Mode::ReadWrite, 1000);
        SqliteStatement statement(connection, "INSERT INTO " + QuoteIdentifier(table) + " VALUES (?, ?, 3)");
        statement.BindAll({row.value("id", std::string()), row.dump()});
        statement.Step();
    }
    static void Friend(const std::string& id, const std::string& name, const std::string& image) {
        nlohmann::json row{{"id", id}, {"name", name}};
        if (!image.empty()) row["image"] = {{"id", "p"}, {"assetType", 0}, {"value", image}};
        Shared("relationship_state", row);
    }
    static void Request(const std::string& id, const std::string& from, const std::string& to, RequestType type,
                        RequestStatus status) {
        Shared("request_state", {{"id", id}, {"sender", from}, {"receiver", to}, {"type", static_cast<int>(type)},
                                 {"status", static_cast<int>(status)}, {"createDate", "2026-03-01T11:00:00"}});
    }
    std::vector<RequestStateData> StoredRequests() const { return db->LoadSharedState<RequestStateData>(); }
    RequestStatus StoredStatus(const std::string& id) const {
        for (const auto& row : StoredRequests())
            if (row.id == id) return row.status;
        ADD_FAILURE() << "no request " << id;
        return RequestStatus::Expired;
    }

    // The services over what the database holds now, bound in the context.
    void Start(int lives = 3) {
        StoreLives(lives);
        Service();
        relationships = std::make_shared<RelationshipStateModel>(db, sharedSignal);
        relationships->Init();
        requests = std::make_shared<RequestStateModel>(db, sharedSignal);
        requests->serverTime = serverTime;
        requests->requestReceivedSignal = Signal<RequestReceivedSignal>();
        requests->socialNetworkService = network;
        requests->relationshipStateModel = relationships;
        requests->generalParameterConfigModel = parameters;
        requests->playerInfoService = player;
        requests->Init();
        manager = std::make_shared<RequestsManager>();
        manager->requestStateModel = requests;
        manager->gameDB = db;
        manager->playerInfoService = player;
        manager->relationshipStateModel = relationships;
        pictures->socialNetworkService = noPictures;

        auto& b = context.injectionBinder();
        b.Bind<RequestStateModel>().ToValue(requests);
        b.Bind<RelationshipStateModel>().ToValue(relationships);
        b.Bind<RequestsManager>().ToValue(manager);
        b.Bind<PictureLoadingManager>().ToValue(pictures);
        b.Bind<EnergySystemService>().ToValue(service);
        b.Bind<ISyncService>().ToValue(std::static_pointer_cast<ISyncService>(sync));
        b.Bind<PlayerInfoService>().ToValue(player);
        Signal<RefreshMessagesUI>();
        Signal<ReadMessagePopupModalStarted>();
        list = MakeList();
    }

    static engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
        return engine::SceneObject::Create(name, &parent.transform());
    }
    static engine::SceneObject* RowTemplate(engine::SceneObject& parent, const char* name) {
        auto* row = Child(parent, name);
        auto* item = row->AddComponent<MessageAndPrizeItem>();
        item->avatar = Child(*row, "Avatar")->AddComponent<engine::Image>();
        item->messageText = Child(*row, "Text")->AddComponent<engine::Text>();
        item->toggle = Child(*row, "Tick")->AddComponent<engine::Toggle>();
        row->SetActive(false);
        return row;
    }
    MessagesListView* MakeList() {
        listObject = engine::SceneObject::Create("Messages");
        auto* view = listObject->AddComponent<MessagesListView>();
        auto& o = *listObject;
        view->selectAllToggle = Child(o, "SelectAll")->AddComponent<engine::Toggle>();
        view->sendButtonEnabled = Child(o, "SendOn");
        view->sendButtonDisabled = Child(o, "SendOff");
        // UI lists: the scroll view moves their rectangles.
        view->parentMessages = Child(o, "MessageRows");
        view->parentMessages.Get()->AddComponent<engine::RectTransform>();
        view->parentPrizes = Child(o, "PrizeRows");
        view->parentPrizes.Get()->AddComponent<engine::RectTransform>();
        view->askRowTemplate = RowTemplate(o, "AskRow");
        view->giftRowTemplate = RowTemplate(o, "GiftRow");
        view->scrollRect = Child(o, "Scroll")->AddComponent<engine::ScrollRect>();
        view->selectAllToggle.Get()->onValueChanged.AddListener([view](bool) { view->OnClickHandlerSelectAll(); });
        context.AddView(*view);
        Frame();
        return view;
    }
    // Builds the messages tab and wires each row's tick box to its row.
    void Show() {
        list->ShowMessages();
        for (const auto& row : list->messageElementsList) {
            auto* item = row.Get();
            item->toggle.Get()->onValueChanged.AddListener([item](bool) { item->OnClickHandlerSelectClicked(); });
        }
    }
    MessageAndPrizeItem* Row(const std::string& requestId) const {
        for (const auto& row : list->messageElementsList)
            if (row.Get() && row.Get()->id == requestId) return row.Get();
        return nullptr;
    }
    // Request id and text of each row, in the container's order (after the frame's destroys).
    std::vector<std::pair<std::string, std::string>> Shown() const {
        std::vector<std::pair<std::string, std::string>> rows;
        auto& t = list->parentMessages.Get()->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            auto* item = t.GetChild(i)->sceneObject().GetComponent<MessageAndPrizeItem>();
            rows.emplace_back(item ? item->id : "?", item ? item->messageText.Get()->text : "?");
        }
        return rows;
    }
    bool SendButtonHidden() const {
        return !list->sendButtonEnabled.Get()->activeSelf() && !list->sendButtonDisabled.Get()->activeSelf();
    }
};

}  // namespace Zintar::testing
