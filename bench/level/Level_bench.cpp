// Cost of the level: one whole engine frame (updates, the fixed step with the
// beam's trigger queries, animators, late updates) of a level with 5, 20, 80
// and 320 patrons, the watcher sweeping and the hero walking between seats,
// with the heap allocations each frame makes (a counting operator new,
// bench/allocations) once the level has played two seconds; and a whole
// 60-second level played headless at a fixed step of 1/60 s as fast as it
// runs, with its ratio to real time. The game is started as the runner starts
// it (the full binding tables over a copy of the shipped database); the
// levels' rows are added to that copy: for each count a layout of that many
// seats 3 apart in a grid beside the safe seat (the room grows with it, so a
// patron has as many neighbours at 320 as at 20), and its level.
// The hero wears invisibility (a power-up manager on the controller's object
// that reports it), so the sweeps run their overlap tests without ending play.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "allocations/CountingAllocator.h"
#include "contracts/gameplay/IPowerupManager.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/ReasonForRevive.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "data/db/GameDB.h"
#include "data/db/Sqlite.h"
#include "economy/state/InventoryStateModel.h"
#include "foundation/scene/ObjectPool.h"
#include "gameplay/hero/Hero.h"
#include "gameplay/level/Game.h"
#include "gameplay/pickups/PickupManager.h"
#include "gameplay/powerups/PowerupManager.h"
#include "gameplay/patron/Patron.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "kernel/application/GameApplication.h"
#include "kernel/ioc/GameContext.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IocRoot.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Application.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StreamingAssets.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldComponentTypes.h"
#include "root/tables/StartupBindings.h"

namespace Zintar {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A level's seats: `columns` by `rows`, 3 apart, the first at (-6, -2).
struct Seats {
    int patrons;
    int columns;
    int rows;
    engine::Vector2 at(int i) const { return {-6.0f + 3.0f * static_cast<float>(i % columns), -2.0f + 3.0f * static_cast<float>(i / columns)}; }
    std::string layoutId() const { return "lay_bench" + std::to_string(patrons); }
    std::string levelId() const { return "bench" + std::to_string(patrons); }
};
constexpr Seats kSeats[] = {{5, 5, 1}, {20, 5, 4}, {80, 10, 8}, {320, 20, 16}};

const Seats& SeatsFor(int patrons) {
    for (const Seats& s : kSeats)
        if (s.patrons == patrons) return s;
    throw std::invalid_argument("no bench level with " + std::to_string(patrons) + " patrons");
}

class Invisible final : public engine::CopyableComponent<Invisible>, public IPowerupManager {
public:
    PowerupConfigData::Type activePowerType() const override { return PowerupConfigData::Type::INVISIBILITY; }
    std::string activePowerGroupId() const override { return "Invisibility"; }
    void ForcePowerupQuitOnReviveStart() override {}
};

std::string Locator(const std::string& item, float x, float y, int id) {
    return nlohmann::json{{"itemName", item},
                          {"localPosition", {{"x", x}, {"y", y}, {"z", 0}}},
                          {"localRotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                          {"id", id}}
        .dump();
}

// The log keeps nothing: the figures are the game's, not the console's.
class Quiet final : public engine::ILogSink {
public:
    void Write(engine::LogChannel channel, std::string_view text) override {
        if (channel == engine::LogChannel::Error) errors.emplace_back(text);
    }
    bool Accepts(engine::LogChannel channel) const override { return channel == engine::LogChannel::Error; }
    // The errors, shown when a benchmark cannot run.
    std::vector<std::string> errors;
};

// The started game, kept for the whole program.
class World {
public:
    static World& Get() {
        static World world;
        return world;
    }

    // A fresh level scene of `levelId` (laid out as `seats`), played up to its first gameplay frame.
    engine::Ref<Game> Level(const std::string& levelId, const Seats& seats) {
        engine::SceneManager::LoadScene("Bench");
        engine::Input::SetTouches({});
        auto* nav = engine::SceneObject::Create("polyNav");
        // The room of the first 20 seats, grown to keep 3 clear beyond the last seat.
        const engine::Vector2 last = seats.at(seats.patrons - 1);
        const engine::Vector2 low{-9, -8}, high{std::max(9.0f, last.x + 3), std::max(8.0f, last.y + 3)};
        nav->transform().SetPosition({(low.x + high.x) / 2, (low.y + high.y) / 2, 0});
        nav->AddComponent<engine::BoxCollider2D>(engine::Vector2{high.x - low.x, high.y - low.y});
        nav->AddComponent<engine::NavMap2D>();
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 9;
        engine::SceneObject::Create("PatronEmoticonStateHolder");
        binder()->GetInstance<MatchStateModel>()->StartMatchInLevel(levelId);
        auto* object = engine::SceneObject::Create("Game");
        object->AddComponent<Invisible>();
        engine::Ref<Game> game(object->AddComponent<Game>());
        // The item services dress the hero in its first costume, which adds 5 s: a plain 60-second level.
        binder()->GetInstance<InventoryStateModel>()->SetAllItemsUnUsed();
        for (int i = 0; i < 3; ++i) Frame();
        binder()->GetInstance<BriefingFinished>()->Dispatch();
        binder()->GetInstance<BoosterNotificationAnimOutFinished>()->Dispatch();
        // No HUD here: a revive offered (the editor's rewarded videos are ready) is declined
        // on the next frame, as the HUD does when the content has no revive popup.
        if (!reviveListening_) {
            reviveListening_ = true;
            binder()->GetInstance<ReviveStart>()->AddListener(
                [this](ReasonForRevive reason, float, bool) { declined_ = reason, declinePending_ = true; });
        }
        frames = 0;
        return game;
    }

    // One frame; every two seconds the finger moves to the other end of the room.
    void Frame() {
        if (frames % 120 == 0) Touch((frames / 120) % 2 == 0 ? -6.0f : 6.0f, -2.0f);
        ++frames;
        engine::Engine::Instance().Tick(kDt);
        if (declinePending_) {
            declinePending_ = false;
            binder()->GetInstance<ReviveFailed>()->Dispatch(declined_);
        }
    }

private:
    World() {
        const auto streaming = std::filesystem::temp_directory_path() / "zintar-bench-level-streaming";
        const auto data = std::filesystem::temp_directory_path() / "zintar-bench-level-data";
        std::filesystem::remove_all(streaming);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(streaming / "DB");
        std::filesystem::create_directories(data);
        std::filesystem::copy_file(engine::StreamingAssets::Path() / "DB" / "game.db", streaming / "DB" / "game.db");
        AddRows(streaming / "DB" / "game.db");
        engine::StreamingAssets::SetPath(streaming);
        engine::Application::SetPersistentDataPath(data);
        engine::Debug::SetSink(quiet);

        RoomComponentTypes::Register();
        engine::WorldComponentTypes::Register();
        engine::MediaComponentTypes::Register();
        WatcherComponentTypes::Register();
        engine::ComponentTypes::Register<Hero>("Hero");
        engine::ComponentTypes::Register<Patron>("Patron");
        engine::Tags::Define("TouchBlocker");
        engine::Tags::Define("MainCamera");
        engine::Screen::SetResolution(1600, 900);
        engine::SceneManager::AddScene("Bench", [] {});
        engine::SceneManager::AddScene("Map", [] {});

        db_ = std::make_shared<GameDB>();
        if (!db_->InitDB()) throw std::runtime_error("the game database did not start");
        StartupBindings::Install({.gameDB = [this] { return std::shared_ptr<IGameDB>(db_); }});
        engine::Resources::AddTemplate("Framework/Zintar_Application", "Zintar_Application",
                                       [](engine::SceneObject& root) {
                                           root.AddComponent<ObjectPool>();
                                           root.AddComponent<IocRoot>();
                                           root.AddComponent<GameApplication>();
                                       });
        bool done = false;
        GameApplication::SubscribeInitDone([&done] { done = true; });
        kernel_ = GameApplication::CreateOrGet();
        kernel_->StartCoroutine(kernel_->Init(false));
        for (int i = 0; i < 600 && !done; ++i) engine::Engine::Instance().Tick(kDt);
        if (!done) throw std::runtime_error("the start-up did not finish");
    }

    static void AddRows(const std::filesystem::path& file) {
        SqliteConnection db(file, SqliteConnection::Mode::ReadWrite, 1000);
        for (const Seats& seats : kSeats) {
            std::string areas = "[" + Locator("safe", 0, -6, 0);
            std::string patrons = "[";
            for (int i = 0; i < seats.patrons; ++i) {
                const engine::Vector2 at = seats.at(i);
                const std::string seat = Locator("seat", at.x, at.y, i + 1);
                (areas += ',') += seat;
                if (i > 0) patrons += ',';
                ((patrons += R"({"patronName":"p_calm","location":)") += seat) += '}';
            }
            areas += "]";
            patrons += "]";
            const std::string layout = R"({"id":")" + seats.layoutId() +
                                       R"(","visualStyle":"vs_test","obstacleDescriptions":[],"decorationDescriptions":[],"touchAreaDescriptions":)" +
                                       areas + "}";
            db.Execute("INSERT INTO layout_config (layout_config_id, layout_config_data) VALUES ('" + seats.layoutId() +
                       "', '" + layout + "')");
            AddLevel(db, seats.levelId(), seats.layoutId(), 100000, patrons);
            if (seats.patrons == 20) AddLevel(db, "bench60", seats.layoutId(), 60, patrons);
        }
    }

    static void AddLevel(SqliteConnection& db, const std::string& id, const std::string& layout, int timer,
                         const std::string& patrons) {
        const std::string level =
            R"({"id":")" + id + R"(","visualStyle":"vs_test","layout":")" + layout + R"(","gameMode":0,"timer":)" +
            std::to_string(timer) +
            R"(,"oneStarScore":1000,"twoStarsScore":2000,"threeStarsScore":3000,"patronDisappearanceStartTime":{"min":100000,"max":100000},"maxPatronsBlinking":1,"safeZoneDescription":{"itemName":"safe","localPosition":{"x":0,"y":-6,"z":0},"localRotation":{"x":0,"y":0,"z":0,"w":1},"id":0},"watcher":"teacher","beamAppearTimes":[{"First":{"min":0.5,"max":0.5},"Second":1}],"patrons":)" +
            patrons + "}";
        db.Execute("INSERT INTO level_config (level_config_id, level_config_data) VALUES ('" + id + "', '" + level + "')");
    }

    ioc::InjectionBinder* binder() const {
        return &kernel_->GetComponent<IocRoot>()->GameRoot()->gameContext()->injectionBinder();
    }

    static void Touch(float x, float y) {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        const float halfHeight = camera->orthographicSize;
        const float halfWidth = halfHeight * camera->aspect();
        engine::Touch touch;
        touch.position = {(x + halfWidth) / (2 * halfWidth) * camera->pixelWidth(),
                          (y + halfHeight) / (2 * halfHeight) * camera->pixelHeight()};
        touch.phase = engine::TouchPhase::Stationary;
        engine::Input::SetTouches({touch});
    }

    std::shared_ptr<GameDB> db_;
    bool reviveListening_ = false;
    bool declinePending_ = false;
    ReasonForRevive declined_{};
    GameApplication* kernel_ = nullptr;
    long frames = 0;

public:
    std::shared_ptr<Quiet> quiet = std::make_shared<Quiet>();
};

// Frames of the level in `state`'s loop, with the allocations per frame among its counters.
void TimedFrames(benchmark::State& state, World& world) {
    const std::size_t before = bench::Allocations();
    for (auto _ : state) world.Frame();
    const std::size_t allocations = bench::Allocations() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_LevelFrame(benchmark::State& state) {
    World& world = World::Get();
    const Seats& seats = SeatsFor(static_cast<int>(state.range(0)));
    engine::Ref<Game> game = world.Level(seats.levelId(), seats);
    // Into the level: the beam opens after 0.5 s, the hero is on its way.
    for (int i = 0; i < 120; ++i) world.Frame();
    if (!game || game->state != Game::State::PLAYING || game->allPatrons.size() != static_cast<std::size_t>(seats.patrons)) {
        const std::string why = world.quiet->errors.empty() ? std::string("?") : world.quiet->errors.front();
        state.SkipWithError(("the bench level is not playing with all its patrons: " + why).c_str());
        return;
    }
    TimedFrames(state, world);
    state.counters["patrons"] = static_cast<double>(game->allPatrons.size());
    state.counters["still playing"] = game->state == Game::State::PLAYING ? 1 : 0;
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->ArgName("patrons")->Arg(5)->Arg(20)->Arg(80)->Arg(320);

// The same frame with the power-up side busy: the teddy bear active for the
// whole run (the hero in its costume) and a mystery box lying on a seat.
void BM_LevelFramePowerupActive(benchmark::State& state) {
    World& world = World::Get();
    engine::Ref<Game> game = world.Level("bench20", SeatsFor(20));
    for (int i = 0; i < 120; ++i) world.Frame();
    auto* powerups = game ? game->sceneObject().GetComponent<PowerupManager>() : nullptr;
    auto* pickups = game ? game->sceneObject().GetComponent<PickupManager>() : nullptr;
    if (!game || game->state != Game::State::PLAYING || !powerups || !pickups) {
        state.SkipWithError("the bench level is not playing with its power-up and box managers");
        return;
    }
    auto* boxObject = engine::SceneObject::Create("benchBox");
    auto* box = boxObject->AddComponent<PickupPoolObject>();
    box->stayDuration = 1e6f;
    boxObject->SetActive(false);
    auto* pool = game->sceneObject().AddComponent<ObjectPooler>();
    pool->pooledObject = engine::Ref<engine::SceneObject>(boxObject);
    pool->pooledAmount = 2;
    pool->poolType = "mystery";
    world.Frame();
    pickups->mysteryBoxPool = engine::Ref<ObjectPooler>(pool);
    pickups->SponMysteryBox(false);
    auto* bearObject = engine::SceneObject::Create("benchBear");
    auto* bear = bearObject->AddComponent<Powerup>();
    bear->powerType = Powerup::Type::PLUSHK;
    bear->duration = 1e6f;
    powerups->powerUpStarted->Dispatch(bear->handle());
    if (!powerups->isPlushkActive()) {
        state.SkipWithError("the teddy bear did not start");
        return;
    }
    TimedFrames(state, world);
    state.counters["power-up active"] = powerups->isPlushkActive() ? 1 : 0;
    state.counters["still playing"] = game->state == Game::State::PLAYING ? 1 : 0;
}
BENCHMARK(BM_LevelFramePowerupActive)->Unit(benchmark::kMicrosecond);

void BM_WholeLevel(benchmark::State& state) {
    World& world = World::Get();
    double simulated = 0, spent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Ref<Game> game = world.Level("bench60", SeatsFor(20));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        // The level's 60 seconds, then its end animations up to the end screen.
        while (game && game->state != Game::State::SHOWING_ENDSCREEN && frames < 60 * 70) {
            world.Frame();
            ++frames;
        }
        spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * kDt;
        if (!game || game->state != Game::State::SHOWING_ENDSCREEN) {
            state.SkipWithError("the 60-second level did not reach its end screen");
            return;
        }
    }
    state.counters["game seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["x real time"] = spent > 0 ? simulated / spent : 0;
}
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace Zintar

BENCHMARK_MAIN();
