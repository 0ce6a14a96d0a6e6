/*
 * Gives the power-up tests a ready level built by hand, with no injection context. SetUp fills the
 * database with one row per kind and the pickup times, Build creates the manager and assigns its
 * models, signals and effects directly, and Play ticks the first frame before announcing the
 * level. The fixture and the manager share the same signal objects, so a test drives the manager
 * by dispatching and reads the outcome from counters filled by listeners. Rows and parameters for
 * a test are written before Build, and Build comes before Play, Take or Activate, which use the
 * manager pointer.
 */
#pragma once
// A level room for the power-ups: the real game database holding the
// "powerup_config" rows and the general parameters, the sound manager over
// recorded clips, a level controller stand-in (the manager's host) that counts
// what it is told, a shop and outfit stand-in, four seats, power-up templates
// with body, shadow and glitter renderers, disco lights and a splash effect.
// Frames are 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/powerups/PowerupConfigModel.h"
#include "gameplay/powerups/PowerupManager.h"
#include "gameplay/room/Seat.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar::testing {

using Kind = PowerupConfigData::Type;

// The manager's reports are stored in call order with repeats kept, so a test can check both how
// often and in which sequence they came. The fields are public because tests change the answers
// directly, for instance by setting hero, which stays null until then.
class PowerupLevel final : public PowerupHost {
public:
    LevelConfigData level;
    std::vector<Seat*> seats;
    Seat* hero = nullptr;
    bool outfit = false;
    std::vector<std::pair<std::string, std::string>> analyticLevels;
    std::vector<std::string> spawned, used;
    int usedBoosters = 0;

    const LevelConfigData* levelConfig() const override { return &level; }
    // Hands out a copy of the list, so a caller that shuffles or filters it leaves the order in
    // seats unchanged.
    std::vector<Seat*> allSeats() const override { return seats; }
    const Seat* heroSeat() const override { return hero; }
    bool wearsOutfit() const override { return outfit; }
    void PowerLevelForAnalytic(const std::string& kind, const std::string& group) override {
        analyticLevels.emplace_back(kind, group);
    }
    void CountNumberOfPowerUpsSpawn(const std::string& kind) override { spawned.push_back(kind); }
    void CountNumberOfPowerUpsUsed(const std::string& kind) override { used.push_back(kind); }
    void AddUsedBooster() override { ++usedBoosters; }
};

// Answers come straight from three maps that a test may edit at any time. An id or kind without an
// entry counts as locked, or as a bonus of 0, so a test writes only the values it cares about.
class Shop final : public IPowerupEconomy {
public:
    std::map<std::string, bool> unlocked;
    std::map<std::string, float> upgrade;
    std::map<Kind, int> outfit;
    // The count check must come first: at() throws for a missing key, and a lookup with [] is not
    // possible in a const method.
    bool GroupUnlocked(const std::string& id) const override { return unlocked.count(id) && unlocked.at(id); }
    float UpgradeBonus(const std::string& id) const override { return upgrade.count(id) ? upgrade.at(id) : 0.0f; }
    int OutfitBonus(Kind kind) const override { return outfit.count(kind) ? outfit.at(kind) : 0; }
};

class PowerupWorld : public ::zintar::testing::ModelTest {
protected:
    static constexpr float dt = 1.0f / 60;

    // The base fixture goes first because Row and Parameter need its local database. The sound
    // state and play log are emptied before anything is registered, and the fixed random seed
    // makes draws repeat from run to run.
    void SetUp() override {
        ModelTest::SetUp();
        SoundManager::ResetForTests();
        engine::AudioPlayLog::Clear();
        engine::Random::InitState(7);
        engine::AudioResources::AddMixer("ZRMasterMixer", engine::AudioMixer::Create(
                                                              "ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        for (const char* clip : {"game-music", "music-powerup-ghost", "music-powerup-pizza", "music-powerup-pibbo",
                                 "music-powerup-plushk", "powerup-spawn", "powerup-taken", "superhero-pick-up",
                                 "level-win-small"})
            engine::AudioResources::AddClip(std::string("Sounds/") + clip, std::make_shared<engine::AudioClip>(clip, 30.0f));
        // From here the manager's host is this fixture's own member, so TearDown has to withdraw
        // it before the fixture is destroyed.
        PowerupHost::SetCurrent(&host);
        host.level.id = "2";
        // Minimum and maximum are equal, which leaves a range of a single value, so a test can
        // count on when a power-up is due.
        host.level.powerupIntervalMin = 2;
        host.level.powerupIntervalMax = 2;
        for (int i = 0; i < 4; ++i) {
            auto* object = engine::SceneObject::Create("seat" + std::to_string(i));
            // Gives the seats the positions (-6, -1), (-2, 0), (2, 1) and (6, 2). No two share an
            // x or a y, so a position identifies one seat.
            object->transform().SetPosition({-6.0f + 4 * i, -1.0f + i, 0});
            host.seats.push_back(object->AddComponent<Seat>());
        }
        for (const char* kind : {"INVISIBILITY", "PIBBO", "PLUSHK", "TIMEFREEZE", "PIZZA", "DUSKO"}) {
            // The three durations differ while the three weights are equal, so a duration seen in
            // a test tells which entry was chosen.
            Row(kind, {5, 6, 7}, {1, 1, 1});
            shop.unlocked[Group(kind)] = true;
        }
        Parameter("pickupStayTime", "float", "4");
        Parameter("pickupBlinkTime", "float", "1");
    }
    // The engine is reset first, while the host is still current and the database still open, so
    // scene objects do not outlive what they refer to. The raw pointers manager, lights and
    // splashParticles must not be used after this.
    void TearDown() override {
        engine::Engine::ResetForTests();
        PowerupHost::ClearCurrent(&host);
        SoundManager::ResetForTests();
        ModelTest::TearDown();
    }

    // Keeps the first letter and lowers the rest, so "TIMEFREEZE" becomes "Timefreeze". These are
    // the keys SetUp unlocks in the shop. The argument is taken by value and changed in place.
    static std::string Group(std::string kind) {
        for (std::size_t i = 1; i < kind.size(); ++i) kind[i] = static_cast<char>(std::tolower(kind[i]));
        return kind;
    }
    // The position in the list is the number stored as the row's type, so the order here matters:
    // "PIZZA" gives 5. A name that is not listed gives 7, the length of the list.
    static int TypeOf(const std::string& kind) {
        const std::vector<std::string> names{"NONE", "INVISIBILITY", "PIBBO", "PLUSHK", "TIMEFREEZE", "PIZZA", "DUSKO"};
        return static_cast<int>(std::find(names.begin(), names.end(), kind) - names.begin());
    }
    void Row(const std::string& kind, std::vector<float> durations, std::vector<float> weights,
             const std::string& group = "") {
        // Deleting first lets a test replace a row that SetUp already wrote, for example to give
        // one kind a weight of 0, without ending up with two rows for that kind.
        Sql(Local(), "DELETE FROM powerup_config WHERE powerup_config_id = '" + kind + "'");
        const auto data = nlohmann::json{{"id", kind}, {"type", TypeOf(kind)}, {"itemGroupId", group},
                                         {"durations", durations}, {"weights", weights}};
        Sql(Local(), "INSERT INTO powerup_config VALUES ('" + kind + "', '" + data.dump() + "')");
    }
    // Replaces the row in the same way as Row, so a test can override the stay and blink times
    // from SetUp. The value is passed as text, with the type stored beside it.
    void Parameter(const std::string& id, const std::string& type, const std::string& value) {
        Sql(Local(), "DELETE FROM general_parameter_config WHERE general_parameter_config_id = '" + id + "'");
        Sql(Local(), "INSERT INTO general_parameter_config VALUES ('" + id + "', '" +
                         nlohmann::json{{"id", id}, {"type", type}, {"value", value}, {"description", ""}}.dump() + "')");
    }

    Powerup* Template(Kind kind, float weight = 1) {
        auto* object = engine::SceneObject::Create("power" + std::to_string(static_cast<int>(kind)));
        auto* power = object->AddComponent<Powerup>();
        power->powerType = kind;
        power->weight = weight;
        // Each renderer sits on a child object of its own, so body, shadow and glitter can be
        // switched or tinted separately. It is returned as a reference to the base renderer type.
        auto renderer = [&](const char* name) {
            auto* child = engine::SceneObject::Create(name, &object->transform());
            return engine::Ref<engine::Renderer>(child->AddComponent<engine::SpriteRenderer>());
        };
        power->bodyR = renderer("body");
        power->shadowR = renderer("shadow");
        power->glitter = renderer("glitter");
        // Done last, when the component and its three renderers are in place. The template itself
        // stays inactive in the scene.
        object->SetActive(false);
        return power;
    }

    // The manager with templates of these kinds, in this order; started by one frame.
    void Build(std::vector<Kind> kinds = {Kind::INVISIBILITY, Kind::PIBBO, Kind::PLUSHK, Kind::TIMEFREEZE, Kind::PIZZA}) {
        // Both models read through the base fixture's database and share its configs signal. They
        // are initialised here, ahead of the manager that receives them below.
        parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        table = std::make_shared<PowerupConfigModel>(db, configsSignal);
        table->Init();
        sounds = std::make_shared<SoundManager>();
        // Nothing injects into the sound manager here, so its ready signal has to be assigned
        // before Init.
        sounds->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        sounds->Init();

        auto* object = engine::SceneObject::Create("Game");
        auto* disco = engine::SceneObject::Create("discoFX");
        // The lights are children of this object and move with it. It starts at height 30, far
        // above the seats, which lie between -1 and 2, so a change of position is easy to see.
        disco->transform().SetPosition({0, 30, 0});
        for (int i = 0; i < 2; ++i)
            lights.push_back(engine::SceneObject::Create("light", &disco->transform())->AddComponent<engine::ParticleSystem>());
        auto* splash = engine::SceneObject::Create("splash");
        splashParticles = splash->AddComponent<engine::ParticleSystem>();
        manager = object->AddComponent<PowerupManager>();
        // Both flags are turned off because there is no context to find. The assignments below
        // stand in for injection, and OnRegister is called by hand at the end.
        manager->requiresContext = false;
        manager->autoRegisterWithContext = false;
        for (Kind kind : kinds) manager->powerPrefabs.emplace_back(Template(kind));
        // This kind has a field of its own and is missing from the default list, so it is present
        // whatever kinds a test asks for.
        manager->powerDuskoPrefab = engine::Ref<Powerup>(Template(Kind::DUSKO));
        for (auto* light : lights) manager->discoLights.emplace_back(light);
        manager->discoFX = engine::Ref<engine::SceneObject>(disco);
        manager->pickupSplashFX = engine::Ref<engine::SceneObject>(splash);
        manager->generalParameters = parameters;
        manager->powerupConfigModel = table;
        manager->soundManager = sounds;
        // The shop is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing. The default deleter would try to free an object that was never allocated on its
        // own.
        manager->economy = std::shared_ptr<IPowerupEconomy>(&shop, [](IPowerupEconomy*) {});
        manager->setupTutorialInLevel = setupTutorial;
        manager->levelInitialized = levelInitialized;
        manager->gameplayStarted = gameplayStarted;
        manager->powerUpStarted = powerUpStarted;
        manager->powerUpFinished = powerUpFinished;
        manager->powerUpBlink = powerUpBlink;
        manager->powerUpTimerUpdated = powerUpTimerUpdated;
        manager->duskoPowerupPicked = duskoPowerupPicked;
        manager->duskoRunStarted = duskoRunStarted;
        manager->duskoDanceUpdate = duskoDanceUpdate;
        manager->duskoDanceEnded = duskoDanceEnded;
        manager->levelWon = levelWon;
        manager->levelFailed = levelFailed;
        manager->reviveStart = reviveStart;
        manager->reviveSuccess = reviveSuccess;
        manager->showEndScreen = showEndScreen;
        manager->outroIn = outroIn;
        manager->tutorialInvisibilityPowerupSpawned = tutorialInvisibility;
        manager->tutorialPibboPowerupSpawned = tutorialPibbo;
        // Called only once the fields above are set. No frame is ticked in Build, so the first one
        // is the frame in Play.
        manager->OnRegister();
        // These listeners record what the manager announces. The finished kinds and the dance
        // progress keep their order of arrival, while blinks, runs and dance ends are only
        // counted.
        powerUpBlink->AddListener([this](const std::shared_ptr<Powerup>&) { ++blinks; });
        powerUpFinished->AddListener([this](const std::shared_ptr<Powerup>& p) { finished.push_back(p->powerType); });
        duskoDanceUpdate->AddListener([this](float progress) { danceProgress.push_back(progress); });
        duskoRunStarted->AddListener([this] { ++runs; });
        duskoDanceEnded->AddListener([this] { ++danceEnds; });
    }
    // Initialises the level, then play begins.
    void Play() {
        Frame();  // started: the offered power-ups are set up
        // The level must be announced before play starts, and both must follow the first frame.
        // The null payload means that listeners get no level object from this signal.
        levelInitialized->Dispatch(nullptr);
        gameplayStarted->Dispatch();
    }
    // The hero takes the power-up lying on the seat.
    void Take() {
        // With nothing on screen the assertion leaves Take before the pointer is used. It ends
        // only this helper and not the calling test, which carries on with a recorded failure.
        ASSERT_TRUE(manager->powerOnScreen);
        powerUpStarted->Dispatch(manager->powerupOnSeat(manager->powerOnScreen->seat.Get()));
    }
    // Places a power-up of that kind at once and lets the hero take it.
    void Activate(Kind kind) {
        // Skips the wait and the seat, and dispatches the start signal for each entry of that
        // kind. If the manager holds none, nothing is dispatched and no failure is reported.
        for (auto& p : manager->powers)
            if (p->powerType == kind) powerUpStarted->Dispatch(p->handle());
    }

    static void Frame() { engine::Engine::Instance().Tick(dt); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Rounds to the nearest whole frame, since dt is not exact in binary and cutting off could
    // lose a frame. Seconds(4) ticks 240 frames, while 0.008 s is 0.48 of a frame and ticks none.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s / dt))); }
    static std::vector<std::string> Played() { return engine::AudioPlayLog::PlayedClips(); }
    static bool Heard(const std::string& clip) {
        // The list is kept in a local because Played returns a new vector on each call, and the
        // begin and end passed to find must belong to the same one.
        auto played = Played();
        return std::find(played.begin(), played.end(), clip) != played.end();
    }

    PowerupLevel host;
    Shop shop;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
    std::shared_ptr<PowerupConfigModel> table;
    std::shared_ptr<SoundManager> sounds;
    // Owned by the engine's scene and null until Build has run.
    PowerupManager* manager = nullptr;
    std::vector<engine::ParticleSystem*> lights;
    engine::ParticleSystem* splashParticles = nullptr;
    int blinks = 0, runs = 0, danceEnds = 0;
    std::vector<Kind> finished;
    std::vector<float> danceProgress;

    // GoogleTest creates a new fixture object for each test, so these signals start without
    // listeners and nothing subscribed in one test is heard in another.
    std::shared_ptr<SetupTutorialInLevel> setupTutorial = std::make_shared<SetupTutorialInLevel>();
    std::shared_ptr<LevelInitialized> levelInitialized = std::make_shared<LevelInitialized>();
    std::shared_ptr<GameplayStarted> gameplayStarted = std::make_shared<GameplayStarted>();
    std::shared_ptr<PowerUpStarted> powerUpStarted = std::make_shared<PowerUpStarted>();
    std::shared_ptr<PowerUpFinished> powerUpFinished = std::make_shared<PowerUpFinished>();
    std::shared_ptr<PowerUpBlink> powerUpBlink = std::make_shared<PowerUpBlink>();
    std::shared_ptr<PowerUpTimerUpdated> powerUpTimerUpdated = std::make_shared<PowerUpTimerUpdated>();
    std::shared_ptr<DuskoPowerupPicked> duskoPowerupPicked = std::make_shared<DuskoPowerupPicked>();
    std::shared_ptr<DuskoRunStarted> duskoRunStarted = std::make_shared<DuskoRunStarted>();
    std::shared_ptr<DuskoDanceUpdate> duskoDanceUpdate = std::make_shared<DuskoDanceUpdate>();
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded = std::make_shared<DuskoDanceEnded>();
    std::shared_ptr<LevelWon> levelWon = std::make_shared<LevelWon>();
    std::shared_ptr<LevelFailed> levelFailed = std::make_shared<LevelFailed>();
    std::shared_ptr<ReviveStart> reviveStart = std::make_shared<ReviveStart>();
    std::shared_ptr<ReviveSuccess> reviveSuccess = std::make_shared<ReviveSuccess>();
    std::shared_ptr<ShowEndScreen> showEndScreen = std::make_shared<ShowEndScreen>();
    std::shared_ptr<OutroIn> outroIn = std::make_shared<OutroIn>();
    std::shared_ptr<TutorialInvisibilityPowerupSpawned> tutorialInvisibility =
        std::make_shared<TutorialInvisibilityPowerupSpawned>();
    std::shared_ptr<TutorialPibboPowerupSpawned> tutorialPibbo = std::make_shared<TutorialPibboPowerupSpawned>();
};

}  // namespace Zintar::testing
