// Every level of the shipped map can be won: the game started headless by the
// runner's own start-up (Runner::StartGame: its component types, binding
// tables, scene list and the shipped content, with the local game server as
// scripts/play gives it) takes a
// scripted player (ScriptedPlayer.h) from its opening scene through its loader into the shipped
// level scene with the shipped rows, as the pre-level popup's play does, and the player, holding and lifting
// a finger as the hero reads touches, wins each level within a few seeded tries. No level's clock runs out
// before its first star can be earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../kernel/ioc/IocFixture.h"
#include "GameRunner.h"
#include "LocalGameServer.h"
#include "ScriptedPlayer.h"
#include "StepUntil.h"
#include "kernel/application/GameApplication.h"
#include "kernel/ioc/GameRoot.h"
#include "kernel/ioc/IocRoot.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/server/SyncSignals.h"
#include "contracts/vexa/IRewardedAds.h"
#include "economy/state/InventoryStateModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/level/Game.h"
#include "gameplay/watcher/WarningBubble.h"
#include "levelflow/loader/LevelLoader.h"
#include "levelflow/match/MatchStateModel.h"
#include "levelflow/start/StartScene.h"
#include "platform/engine/Button.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Input.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

constexpr int kLevels = 40;
constexpr int kTries = 10;

// No rewarded video is ever ready: a failure ends the try.
class NoAds final : public IRewardedAds {
public:
    bool IsAdReady() override { return false; }
};

struct Outcome {
    bool won = false;
    LevelEndCause cause = LevelEndCause::WIN;
    int meals = 0;
    float played = 0;  // seconds of play
    float clock = 0;   // the level's clock at the start
};

class WinnableLevels : public ::testing::Test, public ::testing::WithParamInterface<int> {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ResetIocStatics();
        // The start-up as a run of the game makes it, on this test's fresh data folder.
        Runner::RunnerOptions options;
        options.dataDir = engine::Application::persistentDataPath();
        options.headless = true;
        const char* content = std::getenv("ZINTAR_CONTENT_DIR");
        server = std::make_unique<zintar::testing::LocalGameServer>(
            ZINTAR_GAME_SERVER, *options.dataDir, content && *content ? content : ZINTAR_CONTENT);
        ASSERT_FALSE(server->url().empty()) << server->error();
        options.server = server->url();
        const auto started = Runner::StartGame(options);
        ASSERT_TRUE(started.ok()) << started.error;
        // Until the opening scene offers tap to play and the first sync with the server has
        // completed: a sync completing in a level sends the player to the map, as it should.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool listening = false, synced = false;
        auto ready = [&] {
            auto* root = listening ? nullptr : engine::FindObjectOfType<IocRoot>();
            if (root && root->MainContext()) {
                root->MainContext()->injectionBinder().GetInstance<ModelSyncCompletedSignal>()->AddListener(
                    [&synced] { synced = true; });
                listening = true;
            }
            auto* canvas = engine::SceneObject::Find("CanvasTapToPlay");
            auto* start = canvas ? canvas->GetComponent<StartingLoader>() : nullptr;
            auto* tap = start ? start->tapToPlayButton.Get() : nullptr;
            return synced && tap && tap->sceneObject().activeInHierarchy() && LevelLoader::Loader();
        };
        while (!ready() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ready()) << "the game never offered tap to play after its first sync";
        GameBinder().GetInstance<LevelWon>()->AddListener([this](bool) { outcome.won = true; });
        GameBinder().GetInstance<Caught>()->AddListener([this] {
            if (hearCatches) hearCatches();
        });
        GameBinder().GetInstance<ShowEndScreen>()->AddListener([this](LevelEndCause cause) {
            ended = true;
            outcome.cause = cause;
        });
    }
    void Frame() { engine::Engine::Instance().Tick(kFrame); }
    bool FramesUntil(const std::function<bool()>& condition, int limit = 120) {
        return zintar::testing::StepUntil(condition, {limit, kFrame});
    }
    static ioc::InjectionBinder& GameBinder() {
        auto* kernel = dynamic_cast<GameApplication*>(GameApplication::Instance());
        if (!kernel) throw std::logic_error("WinnableLevels: the game's kernel is not up");
        return kernel->GetComponent<IocRoot>()->GameRoot()->gameContext()->injectionBinder();
    }
    void TearDown() override {
        engine::Input::SetTouches({});
        engine::Time::SetTimeScale(1.0f);
        engine::Engine::ResetForTests();
        ResetIocStatics();
        server.reset();
    }

    // What the pre-level popup's play does, then the level up to its first frame of play.
    Game* Enter(const std::string& id, int seed) {
        engine::Input::SetTouches({});
        engine::Random::InitState(seed);
        GameBinder().GetInstance<MatchStateModel>()->StartMatchInLevel(id);
        if (!LevelLoaderBase::LoadLevel()) return nullptr;
        Game* game = nullptr;
        if (!FramesUntil([&] { return (game = Game::game()) && game->state == Game::State::BRIEFING; },
                         600)) {
            ADD_FAILURE() << "no briefing";
            return nullptr;
        }
        game->rewardedAds = std::make_shared<NoAds>();
        // The banner slides in, waits and slides out by its own clips, which end the briefing.
        if (!FramesUntil([&] { return game->state != Game::State::BRIEFING; }, 6 * 60)) {
            ADD_FAILURE() << "the briefing never ended";
            return nullptr;
        }
        // The pre-level booster popup (offered or not) and the notification after it lead into play.
        if (!FramesUntil([&] { return game->state == Game::State::PLAYING; }, 10 * 60)) {
            ADD_FAILURE() << "the level stays in state " << static_cast<int>(game->state);
            return nullptr;
        }
        return game;
    }

    Outcome Try(const std::string& id, int seed) {
        outcome = {};
        ended = false;
        Game* game = Enter(id, seed);
        if (!game) {
            ADD_FAILURE() << "level " << id << " never reached play";
            return outcome;
        }
        ScriptedPlayer player(*game);
        outcome.clock = game->levelTotalTime;
        fastestFirstStar = FastestFirstStar(*game);
        const int limit = static_cast<int>((game->levelTotalTime + 60) * 60);
        for (int i = 0; i < limit && !outcome.won && !ended; ++i) {
            if (game->state == Game::State::PLAYING) {
                player.Play();
                outcome.played += kFrame;
            } else {
                engine::Input::SetTouches({});
            }
            Frame();
        }
        engine::Input::SetTouches({});
        outcome.meals = game->mealsEaten;
        return outcome;
    }

    // The least time the first star takes with nothing in the way: the walk from the start to
    // the nearest patron, then its meals (the begging and the eating) until the star's meals.
    static float FastestFirstStar(const Game& game) {
        auto* hero = dynamic_cast<Hero*>(game.built.hero.Get());
        auto* agent = hero ? hero->agent() : nullptr;
        if (!agent || agent->speed <= 0 || !game.level) return 1e9f;
        const float eating = hero->eatingAnimationClip ? hero->eatingAnimationClip->length() : 0.0f;
        const auto from = hero->transform().position();
        float best = 1e9f;
        for (const Patron* patron : game.allPatrons) {
            const Seat* seat = patron ? patron->seat.Get() : nullptr;
            if (!seat) continue;
            float walk = 1e9f;
            for (const auto& spot : seat->hotSpots)
                if (const auto* s = spot.Get()) {
                    const auto at = s->transform().position();
                    walk = std::min(walk, std::hypot(at.x - from.x, at.y - from.y) / agent->speed);
                }
            const int credits = patron->config.scorePerMeal * (patron->config.doublePoints ? 2 : 1);
            const int meals = (game.level->oneStarScore + std::max(credits, 1) - 1) / std::max(credits, 1);
            best = std::min(best, walk + static_cast<float>(meals) * (patron->config.mealDuration + eating));
        }
        return best;
    }

    std::unique_ptr<zintar::testing::LocalGameServer> server;
    Outcome outcome;
    bool ended = false;
    float fastestFirstStar = 0;
    // What a capture saw: the drawn cone's outline, the hero's collider.
    struct Seen {
        std::vector<engine::Vector2> cone;
        engine::Vector2 hero;
        float radius = 0;
        WatcherBeam::State state{};
    };
    std::vector<Seen> catches;
    std::function<void()> hearCatches;
};

TEST_P(WinnableLevels, TheScriptedPlayerWinsTheLevelWithinAFewTries) {
    const std::string id = std::to_string(GetParam());
    auto maps = GameBinder().GetInstance<MapConfigModel>();
    const auto map = maps ? maps->GetMapConfigById("Default") : nullptr;
    ASSERT_NE(map, nullptr);
    ASSERT_NE(std::find(map->levelNames.begin(), map->levelNames.end(), id), map->levelNames.end())
        << "level " << id << " is not on the map";
    std::vector<std::string> tries;
    for (int seed = 1; seed <= kTries; ++seed) {
        const Outcome o = Try(id, seed);
        if (HasFailure()) return;
        if (seed == 1) {
            const auto levels = GameBinder().GetInstance<LevelConfigModel>();
            const LevelConfigData* row = levels ? levels->GetLevelConfigById(id) : nullptr;
            ASSERT_NE(row, nullptr);
            EXPECT_LE(fastestFirstStar, row->timer)
                << "level " << id << "'s clock runs out before its first star";
        }
        tries.push_back(std::string(o.won   ? "won"
                                    : ended ? ToString(o.cause)
                                            : "still playing") +
                        " with " + std::to_string(o.meals) + " meals after " +
                        std::to_string(static_cast<int>(o.played)) + " s of a " +
                        std::to_string(static_cast<int>(o.clock)) + " s clock");
        if (o.won) {
            std::cout << "level " << id << ": won on try " << seed << " (" << tries.back() << ")\n";
            return;
        }
    }
    std::string all;
    for (const auto& t : tries) all += "\n  " + t;
    ADD_FAILURE() << "level " << id << " was not won in " << kTries << " tries:" << all;
}

// Where the hero is caught, the cone the window draws (its trigger outline placed by its
// transform) covers the hero's collider: the shape that catches is the shape that is seen.
TEST_F(WinnableLevels, TheConeThatCatchesTheHeroIsTheConeOnTheScreen) {
    // At each of level 2's patrons: one caught while the cone opens, one while it sweeps.
    for (std::size_t patron = 0; patron < 2; ++patron) {
        SCOPED_TRACE("patron " + std::to_string(patron));
        Game* game = Enter("2", 1);
        ASSERT_NE(game, nullptr);
        auto* hero = dynamic_cast<Hero*>(game->built.hero.Get());
        ASSERT_NE(hero, nullptr);
        const auto* body = hero->sceneObject().GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(body, nullptr);
        catches.clear();
        hearCatches = [&] {
            Seen seen;
            for (auto* beam : engine::FindObjectsOfType<WatcherBeam>()) {
                const auto* cone = beam->currentBeam.Get() ? beam->currentBeam.Get()->cone.Get() : nullptr;
                const auto* polygon =
                    cone ? cone->sceneObject().GetComponent<engine::PolygonCollider2D>() : nullptr;
                if (!polygon || !polygon->takesPart()) continue;
                std::vector<engine::Vector2> outline;
                polygon->LocalOutline(outline);
                for (const auto& p : outline) {
                    const auto w = polygon->transform().TransformPoint(
                        {p.x + polygon->offset.x, p.y + polygon->offset.y, 0});
                    seen.cone.push_back({w.x, w.y});
                }
                seen.state = beam->state;
            }
            const auto at = hero->transform().position();
            const auto scale = hero->transform().lossyScale();
            seen.hero = {at.x + body->offset.x, at.y + body->offset.y};
            seen.radius = body->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
            catches.push_back(seen);
        };
        // Held at the patron in the sweep's way until the beam catches the hero.
        const Seat* seat = game->allPatrons.at(patron)->seat.Get();
        ASSERT_NE(seat, nullptr);
        ASSERT_NE(engine::Camera::main(), nullptr);
        const auto at = seat->transform().position();
        ScriptedPlayer::HoldAt({at.x, at.y});
        ASSERT_TRUE(FramesUntil([&] { return !catches.empty(); }, 20 * 60)) << "never caught";
        const Seen& seen = catches.front();
        ASSERT_GE(seen.cone.size(), 3u)
            << "caught with no cone on the screen, in state " << static_cast<int>(seen.state);
        // The distance from the hero's centre to the drawn outline's inside.
        auto inside = [&](engine::Vector2 p) {
            bool in = false;
            for (std::size_t i = 0, j = seen.cone.size() - 1; i < seen.cone.size(); j = i++) {
                const auto a = seen.cone[i], b = seen.cone[j];
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        };
        float nearest = inside(seen.hero) ? 0.0f : 1e9f;
        for (std::size_t i = 0, j = seen.cone.size() - 1; i < seen.cone.size(); j = i++) {
            const auto a = seen.cone[j], b = seen.cone[i], ab = b - a, ap = seen.hero - a;
            const float t = std::clamp(
                (ap.x * ab.x + ap.y * ab.y) / std::max(ab.x * ab.x + ab.y * ab.y, 1e-9f), 0.0f, 1.0f);
            nearest = std::min(nearest, (seen.hero - (a + ab * t)).magnitude());
        }
        EXPECT_LE(nearest, seen.radius + 1e-3f)
            << "the hero at (" << seen.hero.x << ", " << seen.hero.y << ") was caught outside the drawn cone";
        engine::Input::SetTouches({});
        ASSERT_TRUE(FramesUntil([&] { return ended; }, 10 * 60));
    }
}

// Before the teacher's beam opens, its warning marks are on the screen over the watcher: one
// for each blink of the beam's warning, each an enabled sprite on an active object, upright
// above the watcher, and none while the beam is idle or open.
TEST_F(WinnableLevels, TheWarningMarksShowOverTheWatcherBeforeTheBeamOpens) {
    Game* game = Enter("2", 1);
    ASSERT_NE(game, nullptr);
    WatcherBeam* beam = nullptr;
    for (auto* b : engine::FindObjectsOfType<WatcherBeam>())
        if (b->warningAnimator) beam = b;
    ASSERT_NE(beam, nullptr) << "no teacher's beam";
    auto* bubble = beam->warningAnimator->sceneObject().GetComponent<WarningBubble>();
    ASSERT_NE(bubble, nullptr) << "the shipped bubble shows no marks";
    engine::Transform* markAt = bubble->transform().Find(bubble->markPath);
    ASSERT_NE(markAt, nullptr);
    const engine::SceneObject& mark = markAt->sceneObject();
    const auto* sprite = mark.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr) << "the mark draws nothing";
    auto drawn = [&] { return mark.activeInHierarchy() && sprite->enabled(); };

    int marks = 0, idleFrames = 0;
    bool was = false;
    for (int i = 0; i < 20 * 60 && beam->state != WatcherBeam::State::SPREADING; ++i) {
        Frame();
        const bool now = drawn();
        if (now && !was) {
            ++marks;
            const auto at = mark.transform().position(), from = beam->transform().position();
            EXPECT_GT(at.y, from.y + 1) << "the mark hangs over the watcher";
            EXPECT_NEAR(mark.transform().eulerAngles().z, 0.0f, 0.5f) << "the mark stands upright";
        }
        if (now && beam->state == WatcherBeam::State::IDLE) ++idleFrames;
        was = now;
    }
    ASSERT_EQ(beam->state, WatcherBeam::State::SPREADING) << "the beam never opened";
    EXPECT_EQ(marks, beam->config.numberOfBlinks) << "one mark for each blink of the warning";
    EXPECT_EQ(idleFrames, 0) << "no mark while the beam is idle";
    EXPECT_FALSE(drawn()) << "the mark is gone once the beam opens";
}

// The warning gives a player time: one who holds on a patron of level 2 and lifts the finger
// when the first mark shows is back in safety before the cone opens, and is not caught.
TEST_F(WinnableLevels, AHeroSentHomeAtTheFirstMarkIsSafeBeforeTheBeamOpens) {
    for (std::size_t patron = 0; patron < 2; ++patron) {
        SCOPED_TRACE("patron " + std::to_string(patron));
        Game* game = Enter("2", 1);
        ASSERT_NE(game, nullptr);
        WatcherBeam* beam = nullptr;
        for (auto* b : engine::FindObjectsOfType<WatcherBeam>())
            if (b->warningAnimator) beam = b;
        ASSERT_NE(beam, nullptr);
        auto* bubble = beam->warningAnimator->sceneObject().GetComponent<WarningBubble>();
        ASSERT_NE(bubble, nullptr);
        auto* hero = dynamic_cast<Hero*>(game->built.hero.Get());
        ASSERT_NE(hero, nullptr);
        int caught = 0;
        hearCatches = [&] { ++caught; };
        const Seat* seat = game->allPatrons.at(patron)->seat.Get();
        ASSERT_NE(seat, nullptr);
        ASSERT_NE(engine::Camera::main(), nullptr);
        const auto at = seat->transform().position();
        ScriptedPlayer::HoldAt({at.x, at.y});
        ASSERT_TRUE(FramesUntil([&] { return bubble->markShown(); }, 20 * 60)) << "no mark";
        EXPECT_FALSE(hero->isSafe() || hero->inSafeZone())
            << "the hero was at the patron when the mark showed";
        engine::Input::SetTouches({});
        ASSERT_TRUE(FramesUntil([&] { return beam->state == WatcherBeam::State::SPREADING; }, 10 * 60));
        EXPECT_TRUE(hero->isSafe() || hero->inSafeZone()) << "the cone opened before the hero was back";
        ASSERT_TRUE(
            FramesUntil([&] { return beam->state == WatcherBeam::State::WAITING_TURN_TO_IDLE; }, 10 * 60));
        EXPECT_EQ(caught, 0);
        hearCatches = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Map, WinnableLevels, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace Zintar::testing
