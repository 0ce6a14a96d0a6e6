// The wheel and carousel triggers on real 2D trigger contacts, in stepped
// frames: the anchors fill the wheel's slots and ease only their last entry;
// the carousel's centre names every cell that reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/gamestate/GameStateModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Context.h"
#include "popups/characters/WheelTriggers.h"

namespace Zintar {
namespace {

// Runs the wheel anchors and the carousel centre against real box colliders, with time moving only
// when a test steps a frame of one sixtieth of a second. An anchor is an ordinary entry whose
// collider is turned into a trigger and hung under the wheel object, while the cells stay at the
// root. Contacts found in a frame reach this recording wheel as slot calls, or a signal listener
// as cell names, and the tests compare the recorded order. The engine is global state, so the
// fixture resets it before and after a test.
class Wheel final : public engine::CopyableComponent<Wheel>, public IAnchorWheel {
public:
    std::vector<std::string> slots;
    void SetUPElement(engine::SceneObject* e) override { slots.push_back("up " + e->name()); }
    void SetCENTARElement(engine::SceneObject* e) override { slots.push_back("centre " + e->name()); }
    void SetDOWNElement(engine::SceneObject* e) override { slots.push_back("down " + e->name()); }
};

struct WheelTriggers : ::testing::Test {
    WheelTriggers() { engine::Engine::ResetForTests(); }
    ~WheelTriggers() override { engine::Engine::ResetForTests(); }
    static void Frame() { engine::Engine::Instance().Tick(1.0f / 60); }
    static engine::SceneObject* Entry(const std::string& name, float y, engine::SceneObject* parent = nullptr) {
        auto* o = engine::SceneObject::Create(name);
        // Parenting without keeping the world position leaves the local values as they are; the y
        // set next is therefore relative to the wheel.
        if (parent) o->transform().SetParent(&parent->transform(), false);
        o->transform().SetLocalPosition({0, y, 0});
        o->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.5f, 0.5f});
        return o;
    }
    template <class Anchor>
    static Anchor* AnchorAt(engine::SceneObject* wheel, float y) {
        auto* o = Entry("Anchor", y, wheel);
        o->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
        return o->AddComponent<Anchor>();
    }
};

TEST_F(WheelTriggers, AnchorsFillTheWheelsSlotsAndEaseOnlyTheirLastEntry) {
    auto* wheelObject = engine::SceneObject::Create("Wheel");
    auto* wheel = wheelObject->AddComponent<Wheel>();
    auto* up = AnchorAt<AnchUPTriger>(wheelObject, 10);
    AnchorAt<AnchCenterTriger>(wheelObject, 0);
    AnchorAt<AnchDownTriger>(wheelObject, -10);
    auto* a = Entry("1990", 10);
    auto* b = Entry("1991", 0);
    // Two frames bring the contacts and exactly one easing step, which the scale check below
    // relies on.
    Frame();
    Frame();
    EXPECT_EQ(wheel->slots, (std::vector<std::string>{"up 1990", "centre 1991"}));
    EXPECT_EQ(up->obj.Get(), a);
    // One step from 1 towards 0.45 covers a quarter of the gap: 1 - 0.55 * 0.25 = 0.8625.
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1 + (0.45f - 1) * 0.25f) << "a quarter of the way";

    // The centre's entry moves away: it keeps its scale until another anchor takes it.
    b->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    // Height 30 is clear of the anchors at 10, 0 and -10, so the entry touches none of them while
    // it eases from 0.5 back to 1.
    b->transform().SetLocalPosition({0, 30, 0});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(b->transform().localScale().x, 1, 1e-4) << "still the centre's last entry";
    EXPECT_NEAR(a->transform().localScale().x, 0.45f, 1e-4);
    b->transform().SetLocalPosition({0, -10, 0});
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(wheel->slots.back(), "down 1991");
    EXPECT_NEAR(b->transform().localScale().x, 0.45f, 1e-4);
}

TEST_F(WheelTriggers, EveryCellReachingTheCarouselCentreIsNamedInContactOrder) {
    ioc::Context context;
    auto& bind = context.injectionBinder();
    bind.Bind<StartSignal>().ToSingleton();
    bind.Bind<StartSceneSignal>().ToSingleton();
    bind.Bind<GameStateModel>().ToSingleton();
    bind.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
    bind.Bind<CharacterSelectionNewElementInCenter>().ToSingleton();
    std::vector<std::string> centred;
    // The listener is added before the first frame, so no contact can be announced unheard.
    bind.GetInstance<CharacterSelectionNewElementInCenter>()->AddListener([&](std::string id) { centred.push_back(id); });
    auto* centre = Entry("Centre", 0);
    centre->GetComponent<engine::BoxCollider2D>()->isTrigger = true;
    // The view joins the context only after the signals and models above are bound, so they can be
    // injected.
    context.AddView(*centre->AddComponent<CenterTriger>());
    Entry("DuskoPirate", 0);
    // Slightly off centre but still overlapping, and created second, so it is expected second.
    Entry("DuskoClassic", 0.1f);
    Frame();
    Frame();
    // The second frame must add no repeats, although both cells are still touching the centre.
    ASSERT_EQ(centred.size(), 2u) << "two cells in one frame, each once";
    EXPECT_EQ(centred, (std::vector<std::string>{"DuskoPirate", "DuskoClassic"}));
}

}  // namespace
}  // namespace Zintar
