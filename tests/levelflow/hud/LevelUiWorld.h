#pragma once
// A started game (full binding tables over a real game database, the kernel
// with its popup canvas) in which a level scene is made as the loader makes
// it: the level controller, then the level's UI canvas with the HUD and every
// reference of its layout. Popups added through the popup manager really open
// (plain views stand for the pause, revive and quit-app popups); frames are
// stepped by hand.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/server/SyncSignals.h"
#include "economy/items/ItemServices.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/config/LevelData.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/powerups/Powerup.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "levelflow/hud/LevelUI.h"
#include "gameplay/feeding/FeedBar.h"
#include "levelflow/hud/LevelUILayout.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldComponentTypes.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "platform/engine/Canvas.h"
#include "presentation/modals/AppModalView.h"

namespace Zintar::testing {

using State = Game::State;
using Cause = LevelEndCause;
using Mode = GameDefinitions::GameModes;

inline void RegisterLevelTypes() {
    RoomComponentTypes::Register();
    engine::WorldComponentTypes::Register();
    engine::MediaComponentTypes::Register();
    WatcherComponentTypes::Register();
    engine::ComponentTypes::Register("Hero", [](const engine::ComponentSettings&) { return std::make_shared<Hero>(); });
    engine::ComponentTypes::Register("Patron", [](const engine::ComponentSettings&) { return std::make_shared<Patron>(); });
}

class LevelUiWorld : public IocTest {
protected:
    void SetUp() override {
        IocTest::SetUp();
        // The kernel with its popup canvas, so popups really open.
        engine::Resources::AddTemplate(KernelTemplate, "Zintar_Application", [](engine::SceneObject& root) {
            root.AddComponent<ObjectPool>();
            root.AddComponent<IocRoot>();
            root.AddComponent<GameApplication>();
            root.AddComponent<ModalityManager>();
            auto* popups = engine::SceneObject::Create("Popups");
            popups->transform().SetParent(&root.transform(), false);
            popups->AddComponent<engine::Canvas>();
            auto* mask = engine::SceneObject::Create("Mask");
            mask->transform().SetParent(&popups->transform(), false);
            mask->SetActive(false);
            popups->AddComponent<ModalsCanvas>()->mask = mask;
        });
        RegisterLevelTypes();
        engine::Random::InitState(7);
        Config("level_config", "3", LevelRow("3", {{"timer", 7}}));
        Config("level_config", "7", LevelRow("7", {{"gameMode", 4}, {"timer", 9}}));
        Config("level_config", "9", LevelRow("9", {{"gameMode", 5}}));
        Parameter("scoreByMeal", "int", "10");
        Parameter("reviveTime", "float", "5");
        Parameter("additionalTimeRevive", "int", "10");
        Parameter("cahnceForSoftDropInLevelFirst", "int", "0");
        Parameter("cahnceForSoftDropInLevelSecond", "int", "0");
        Parameter("interstitialsAfterLevel", "int", "99");
        Config("item_config", "SummonDusko",
               nlohmann::json{{"id", "SummonDusko"}, {"name", "SummonDusko"}, {"quantity", 1}, {"itemType", 0}}.dump());
        engine::SceneManager::AddScene("Map", [] {});
        engine::SceneManager::AddScene("Game", [] {});
        // The level's popups, plain views, so the popup manager opens them for real.
        for (const char* path : PlainPopups())
            engine::Resources::AddTemplate(path, path, [](engine::SceneObject& root) { root.AddComponent<AppModalView>(); });
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        IocTest::TearDown();
    }

    // The popups stood for by plain views; a test that builds one for real leaves it out.
    virtual std::vector<const char*> PlainPopups() const {
        return {LevelUI::pausePanelPath, LevelUI::revivePath, LevelUI::endScreenPath, LevelUI::quitAppPath};
    }

    std::string LevelRow(const std::string& id, const nlohmann::json& overrides = nlohmann::json::object()) {
        nlohmann::json row =
            nlohmann::json::parse(Scalar(Local(), "SELECT level_config_data FROM level_config WHERE level_config_id = '1'"));
        row["id"] = id;
        row["beamAppearTimes"] = nlohmann::json::parse(R"([{"First":{"min":1000,"max":1000},"Second":1}])");
        row.update(overrides);
        return row.dump();
    }
    void Config(const std::string& table, const std::string& id, const std::string& json) {
        Sql(Local(), "DELETE FROM " + table + " WHERE " + table + "_id = '" + id + "'");
        Sql(Local(), "INSERT INTO " + table + " (" + table + "_id, " + table + "_data) VALUES ('" + id + "', '" + json + "')");
    }
    void Parameter(const std::string& id, const std::string& type, const std::string& value) {
        Config("general_parameter_config", id,
               nlohmann::json{{"id", id}, {"type", type}, {"value", value}, {"description", ""}}.dump());
    }

    // --- The HUD's layout ---
    engine::SceneObject* Child(const std::string& name, engine::SceneObject* parent = nullptr) {
        auto* o = engine::SceneObject::Create(name);
        o->transform().SetParent(&(parent ? parent : canvas)->transform(), false);
        return o;
    }
    engine::Text* TextOn(const std::string& name, engine::SceneObject* parent = nullptr) {
        return Child(name, parent)->AddComponent<engine::Text>();
    }
    // An image with a rectangle of the width given.
    engine::Image* ImageOn(const std::string& name, engine::SceneObject* parent = nullptr, float width = 100) {
        auto* o = Child(name, parent);
        o->AddComponent<engine::RectTransform>()->SetSizeDelta({width, 50});
        return o->AddComponent<engine::Image>();
    }
    static float Width(const engine::Component* c) {
        return c->sceneObject().GetComponent<engine::RectTransform>()->rect().width;
    }

    // The shipped layout on an inactive canvas, so the HUD is created with its references.
    void MakeHud() {
        canvas = engine::SceneObject::Create("LevelCanvas");
        canvas->SetActive(false);
        hud = LevelUILayout::Build(*canvas);
        timerPanel = hud->timerCounter->GetComponent<engine::Image>();
        timerPanel->color = engine::Color(0, 0, 1, 1);
    }

    // A started game, the HUD, then the level scene's controller in `levelId`, stepped to
    // BRIEFING or PLAYING (the banner, the booster and its notification done).
    Game* Level(const std::string& levelId, State until = State::PLAYING) {
        RunStartUp();
        if (::testing::Test::HasFatalFailure()) return nullptr;
        GameDefinitions::AddObjectives();
        GameBinder().GetInstance<MatchStateModel>()->StartMatchInLevel(levelId);
        // The controller first, as the level scene loads before its UI scene; both start in the next frame.
        // The level scene's holder of the patrons' state badges, then its controller.
        engine::SceneObject::Create("PatronEmoticonStateHolder");
        game = engine::SceneObject::Create("Game")->AddComponent<Game>();
        MakeHud();
        canvas->SetActive(true);
        GameBinder().GetInstance<InventoryStateModel>()->SetAllItemsUnUsed();
        Listen();
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(game->state, State::BRIEFING);
        if (until == State::PLAYING) {
            Signal<BriefingFinished>()->Dispatch();
            Signal<BoosterNotificationAnimOutFinished>()->Dispatch();
            EXPECT_EQ(game->state, State::PLAYING);
        }
        engine::AudioPlayLog::Clear();
        opened.clear();
        return game;
    }
    template <class S>
    std::shared_ptr<S> Signal() {
        return GameBinder().GetInstance<S>();
    }
    void Listen() {
        Signal<PausePanelModalStarted>()->AddListener([this] { opened.push_back("pause"); });
        Signal<LevelTogglePause>()->AddListener([this](bool pause) { opened.push_back(pause ? "paused" : "resumed"); });
        Signal<ReviveModalStarted>()->AddListener([this](ReasonForRevive r, float time, bool cache) {
            opened.push_back("revive " + std::to_string(static_cast<int>(r)) + " " +
                             std::to_string(static_cast<int>(time)) + (cache ? " cache" : ""));
        });
        Signal<EndScreenModalStarted>()->AddListener([this](Cause c) { opened.push_back("end screen " + ToString(c)); });
        Signal<QuitAppModalStarted>()->AddListener([this] { opened.push_back("quit app"); });
        Signal<DuskoPowerupPicked>()->AddListener([this] { opened.push_back("summon"); });
    }
    // The path of the popup in front, "" when none.
    std::string Front() {
        auto* manager = dynamic_cast<ModalityManager*>(GameBinder().GetInstance<IModalityManager>().get());
        if (!manager || !manager->Current()) return "";
        auto* handle = dynamic_cast<AppModalHandleBase*>(manager->Current().get());
        return handle ? handle->TemplatePath() : "?";
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& r : engine::AudioPlayLog::Records())
            if (r.action == engine::AudioAction::Play && r.clip == clip) ++n;
        return n;
    }
    std::shared_ptr<Powerup> PowerupOf(PowerupConfigData::Type type, float duration) {
        auto* o = engine::SceneObject::Create("Powerup");
        auto* p = o->AddComponent<Powerup>();
        p->powerType = type;
        p->duration = duration;
        return p->handle();
    }

    engine::SceneObject* canvas = nullptr;
    LevelUI* hud = nullptr;
    engine::Image* timerPanel = nullptr;
    Game* game = nullptr;
    std::vector<std::string> opened;
};

}  // namespace Zintar::testing
