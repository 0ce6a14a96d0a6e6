// Cost of an idle frame of the engine: a scene like the idle main menu (a few
// objects with updating components, one disabled and so still waiting for its
// start, routines waiting on time, on the next frame and on the end of the
// frame, hooks at every hook point) where nothing is started, added or
// destroyed. Counts the heap allocations each frame makes through a global
// operator new of this program (bench/allocations); the figure to reach is 0.
#include <benchmark/benchmark.h>

#include "allocations/CountingAllocator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace {

using namespace engine;

class Ticker : public Component {
public:
    void OnUpdate() override { benchmark::DoNotOptimize(++updates); }
    void OnLateUpdate() override { benchmark::DoNotOptimize(++lateUpdates); }
    void OnFixedUpdate() override { benchmark::DoNotOptimize(++fixedUpdates); }
    long updates = 0, lateUpdates = 0, fixedUpdates = 0;
};

Routine Blink() {
    while (true) co_yield WaitForSeconds{0.5f};
}
Routine EveryFrame(long* count) {
    while (true) {
        co_yield nullptr;
        ++*count;
    }
}
Routine AtEndOfFrame(long* count) {
    while (true) {
        co_yield WaitForEndOfFrame{};
        ++*count;
    }
}

struct MenuScene {
    long frames = 0, ends = 0, hookCalls = 0;

    MenuScene() {
        Engine::ResetForTests();
        Time::ResetForTests();
        auto* root = SceneObject::Create("MainMenu");
        for (int i = 0; i < 12; ++i) {
            auto* o = SceneObject::Create("Widget" + std::to_string(i), &root->transform());
            o->AddComponent<Ticker>();
            if (i % 4 == 0) o->AddComponent<Ticker>();
        }
        auto* dormant = SceneObject::Create("Dormant", &root->transform());
        dormant->AddComponent<Ticker>()->SetEnabled(false);  // waits for its start every frame
        auto* host = root->AddComponent<Ticker>();
        host->StartCoroutine(Blink());
        host->StartCoroutine(EveryFrame(&frames));
        host->StartCoroutine(AtEndOfFrame(&ends));
        auto& e = Engine::Instance();
        e.AddHook(FrameHook::BeforeRoutines, [this] { ++hookCalls; });
        e.AddHook(FrameHook::BeforeRoutines, [this] { ++hookCalls; });
        e.AddHook(FrameHook::Animator, [this] { ++hookCalls; });
        e.AddHook(FrameHook::FixedStep, [this] { ++hookCalls; });
        // Settle: the first frames start the components and grow the buffers.
        for (int i = 0; i < 8; ++i) e.Tick(1.0f / 60);
    }
    ~MenuScene() { Engine::ResetForTests(); }
};

void BM_IdleFrame(benchmark::State& state) {
    MenuScene scene;
    auto& e = Engine::Instance();
    std::size_t counted = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::Allocations();
        e.Tick(1.0f / 60);
        counted += bench::Allocations() - before;
        ++frames;
    }
    const double perFrame = frames ? static_cast<double>(counted) / static_cast<double>(frames) : 0;
    state.counters["allocs_per_frame"] = perFrame;
    if (scene.frames == 0 || scene.ends == 0 || scene.hookCalls == 0) state.SkipWithError("the scene did not run");
}
BENCHMARK(BM_IdleFrame);

}  // namespace
