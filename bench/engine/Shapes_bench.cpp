// Cost of the level's shape and path queries in a room like a level's: four
// seat areas and a safe zone, twenty patrons' circles, a table, the hero's
// circle and the watcher's cone. A touch's point query, one trigger pass of
// the fixed step, and a path around the table.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/Physics2D.h"

namespace {

using namespace engine;

// Starts from a reset engine and reset layer names, so the scene does not pile up when the library
// calls a benchmark function more than once. The map is regenerated last, with the table and the
// other colliders in place.
void BuildRoom() {
    Engine::ResetForTests();
    LayerMask::ResetForTests();
    LayerMask::SetLayerName(8, "TouchAreas");
    LayerMask::SetLayerName(9, "Obstacles");
    auto place = [](const char* name, Vector2 at, int layer) {
        auto* o = SceneObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition({at.x, at.y, 5 * at.y});
        return o;
    };
    for (Vector2 at : {Vector2{-5, -1}, Vector2{5, -1}, Vector2{-5, 4}, Vector2{5, 4}, Vector2{0, -6}}) {
        auto* seat = place("seat", at, 8)->AddComponent<BoxCollider2D>(Vector2{2, 2});
        seat->isTrigger = true;
    }
    // Centres run from x = -8 to 7.2 in steps of 0.8, twice the radius, so neighbouring circles
    // just meet.
    for (int i = 0; i < 20; ++i) place("patron", {-8.0f + 0.8f * i, 6}, 0)->AddComponent<CircleCollider2D>(0.4f);
    place("table", {0, 1}, 9)->AddComponent<BoxCollider2D>(Vector2{3, 1.5f});
    // The circle ends at x = 3.9, just short of the seat whose left edge is at x = 4.
    place("hero", {3.5f, -1}, 0)->AddComponent<CircleCollider2D>(0.4f);
    auto* beam = place("beam", {0, 8.5f}, 0);
    beam->transform().SetEulerAngles({0, 0, 20});
    auto* cone = SceneObject::Create("cone", &beam->transform());
    // Scaling turns the corners (±10, -20) into (±3, -16) before the beam's 20 degree turn
    // applies.
    cone->transform().SetLocalScale({0.3f, 0.8f, 1});
    cone->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{0, 0}, {-10, -20}, {10, -20}})->isTrigger = true;
    auto* nav = place("nav", {0, 0}, 0);
    // Covers x from -9 to 9 and y from -8 to 8, which takes in the patrons and both ends of the
    // benchmarked path.
    nav->AddComponent<BoxCollider2D>(Vector2{18, 16})->SetEnabled(false);
    nav->AddComponent<NavMap2D>()->Regenerate();
}

void BM_TouchPointQuery(benchmark::State& state) {
    BuildRoom();
    const int mask = LayerMask::GetMask({"TouchAreas"});
    // The zero direction makes the ray a point query at the centre of one seat; the mask leaves
    // out the table, patrons and hero.
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::RaycastAll({5, -1}, {0, 0}, 0.01f, mask));
}
BENCHMARK(BM_TouchPointQuery);

void BM_TriggerPass(benchmark::State& state) {
    BuildRoom();
    // The first pass meets all contacts as new, so it runs untimed; nothing moves afterwards, and
    // the loop measures the settled case.
    Physics2D::StepContacts();
    for (auto _ : state) Physics2D::StepContacts();
    state.counters["contacts"] = static_cast<double>(Physics2D::contactCount());
}
BENCHMARK(BM_TriggerPass);

void BM_PathAroundTable(benchmark::State& state) {
    BuildRoom();
    auto* map = FindObjectOfType<NavMap2D>();
    std::vector<Vector2> path;
    for (auto _ : state) {
        // The straight line between these points crosses the table near x = 0.1, inside its span
        // of -1.5 to 1.5, so the path has to bend. The vector is declared outside the loop so that
        // its storage can be reused.
        map->FindPath({0, -6}, {0.2f, 5}, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = static_cast<double>(path.size());
}
BENCHMARK(BM_PathAroundTable);

void BM_RegenerateMap(benchmark::State& state) {
    BuildRoom();
    auto* map = FindObjectOfType<NavMap2D>();
    for (auto _ : state) map->Regenerate();
}
BENCHMARK(BM_RegenerateMap);

}  // namespace
