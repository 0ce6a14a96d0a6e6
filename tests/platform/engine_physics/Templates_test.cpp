// Level templates described in JSON: placement, layer and tag of each object,
// and the shape, navigation, sprite and particle components with their settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/NavMap2D.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/WorldComponentTypes.h"

using namespace engine;

// Registers a JSON template under a path, builds it as a tree of scene objects and reads the
// result back through the objects' components. The first test mixes a faulty child and a faulty
// camera among good ones, and shows that such a fault costs a log entry and the component or layer
// concerned, while the tree is still built. The second test shows that faults in the placement
// fields already stop the registration with an exception. Component types and layer names are set
// up first, because the template refers to both by name.
TEST(WorldTemplates, BuildPlacedObjectsWithTheirShapesAndSettings) {
    WorldComponentTypes::Register();
    LayerMask::SetLayerName(8, "TouchAreas");
    LayerMask::SetLayerName(9, "Obstacles");
    ResourceFiles::AddTemplate("Prefabs/seat_sample", nlohmann::json::parse(R"({
      "name": "Seat", "layer": "TouchAreas", "tag": "Seat",
      "components": [ { "type": "BoxCollider2D", "settings": { "size": [2, 2], "isTrigger": true } } ],
      "children": [
        { "name": "standupSpot", "position": [0, -1.2] },
        { "name": "cone", "position": [0, 0, 3], "rotation": 90, "scale": [0.3, 0.8],
          "components": [ { "type": "PolygonCollider2D",
                            "settings": { "points": [[0, 0], [-10, -20], [10, -20]], "isTrigger": true } } ] },
        { "name": "fx", "components": [
            { "type": "ParticleSystem", "settings": { "duration": 2, "loop": true, "rateOverTime": 4, "emission": false } },
            { "type": "SpriteRenderer", "settings": { "color": [1, 1, 1, 0.5], "sprite": "smoke", "sortingOrder": -700,
                                                    "flipX": true } } ] },
        { "name": "hero", "layer": 3, "components": [
            { "type": "CircleCollider2D", "settings": { "radius": 0.4, "offset": [0, 0.5] } },
            { "type": "NavAgent2D", "settings": { "speed": 6, "stoppingDistance": 0.1 } } ] },
        { "name": "map", "components": [
            { "type": "BoxCollider2D", "settings": { "size": [18, 16] } },
            { "type": "NavMap2D", "settings": { "cellSize": 0.5, "inflateRadius": 0.3, "obstacleLayers": ["TouchAreas"] } } ] },
        { "name": "eye", "components": [
            { "type": "Camera", "settings": { "orthographicSize": 9, "depth": 2, "backgroundColor": [0.1, 0.2, 0.3] } },
            { "type": "Camera", "settings": { "backgroundColor": [0.1, 0.2] } } ] },
        { "name": "broken", "layer": "NoSuchLayer",
          "components": [ { "type": "PolygonCollider2D", "settings": { "points": [[0, 0, 1]] } } ] }
      ] })"));
    // Capturing starts after AddTemplate, so the messages checked below come from loading and
    // building the template, not from registering it.
    LogCapture log;
    SceneObject* seat = Instantiate(*ResourceFiles::LoadTemplate("Prefabs/seat_sample"), {5, -1, 0}, {});
    EXPECT_EQ(seat->layer(), 8);
    EXPECT_EQ(seat->tag(), "Seat");
    // The seat's 2 by 2 box around (5, -1) spans x 4 to 6 and y -2 to 0, so this point lies just
    // inside a corner. The map's 18 by 16 box covers it too, which is why the query is limited to
    // one layer.
    EXPECT_EQ(Physics2D::OverlapPoint({5.9f, -0.1f}, LayerMask::GetMask({"TouchAreas"})), seat->GetComponent<Collider2D>());
    EXPECT_TRUE(seat->GetComponent<Collider2D>()->isTrigger);
    EXPECT_EQ(seat->transform().Find("standupSpot")->position(), Vector3(5, -2.2f, 0));

    // Rotated a quarter turn, the cone opens towards +x: 16 long, 6 wide.
    auto* cone = seat->transform().Find("cone")->sceneObject().GetComponent<PolygonCollider2D>();
    // Scaling by (0.3, 0.8) turns the far corners (-10, -20) and (10, -20) into (-3, -16) and (3,
    // -16); the quarter turn then moves them to (16, -3) and (16, 3), with the tip staying at the
    // origin.
    EXPECT_NEAR(cone->bounds().size.x, 16, 1e-3);
    EXPECT_NEAR(cone->bounds().size.y, 6, 1e-3);
    EXPECT_NEAR(cone->bounds().center.z, 3, 1e-5);

    auto& fx = seat->transform().Find("fx")->sceneObject();
    auto* particles = fx.GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(particles->duration, 2);
    EXPECT_TRUE(particles->loop);
    EXPECT_FLOAT_EQ(particles->emission.rateOverTime, 4);
    EXPECT_FALSE(particles->emission.enabled);
    auto* sprite = fx.GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sortingOrder, -700);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    ASSERT_NE(sprite->sprite, nullptr);
    EXPECT_EQ(sprite->sprite->name(), "smoke");

    auto cameras = seat->transform().Find("eye")->sceneObject().GetComponents<Camera>();
    ASSERT_EQ(cameras.size(), 1u) << "the camera with a two-number colour is left out";
    EXPECT_FLOAT_EQ(cameras[0]->orthographicSize, 9);
    EXPECT_FLOAT_EQ(cameras[0]->depth, 2);
    // Three numbers leave the alpha at 0 here.
    EXPECT_EQ(cameras[0]->backgroundColor, Color(0.1f, 0.2f, 0.3f, 0));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "\"backgroundColor\" takes three or four numbers, got 2"));

    auto& hero = seat->transform().Find("hero")->sceneObject();
    EXPECT_EQ(hero.layer(), 3);
    // With its offset the circle's centre is (5, -0.5), 0.3 from this point and within the radius
    // of 0.4. Without the offset the distance would be 0.8 and the test would fail.
    EXPECT_TRUE(hero.GetComponent<CircleCollider2D>()->OverlapPoint({5, -0.2f}));
    EXPECT_FLOAT_EQ(hero.GetComponent<NavAgent2D>()->speed, 6);
    auto* map = seat->transform().Find("map")->sceneObject().GetComponent<NavMap2D>();
    // The list of layer names becomes a bit mask: "TouchAreas" is layer 8, so bit 8 alone is set.
    EXPECT_EQ(map->obstacleMask, 1 << 8);
    EXPECT_FLOAT_EQ(map->inflateRadius, 0.3f);

    // What cannot be read is logged and left out; the rest is built.
    EXPECT_TRUE(log.Contains("no layer is named 'NoSuchLayer'"));
    EXPECT_TRUE(log.Contains("PolygonCollider2D"));
    auto& broken = seat->transform().Find("broken")->sceneObject();
    // An unknown layer name falls back to layer 0, and the object itself is kept without its
    // collider.
    EXPECT_EQ(broken.layer(), 0);
    EXPECT_EQ(broken.GetComponent<PolygonCollider2D>(), nullptr);
}

TEST(WorldTemplates, MalformedPlacementIsRefused) {
    for (const char* bad : {R"({"position": [1]})", R"({"scale": "big"})", R"({"rotation": [1, 2]})",
                            R"({"layer": 40})", R"({"tag": 3})"}) {
        // The strings are all valid JSON, so the TemplateError comes from AddTemplate and not from
        // the parser. An unknown layer name is tolerated above, but the number 40 is refused here.
        EXPECT_THROW(ResourceFiles::AddTemplate("Prefabs/bad", nlohmann::json::parse(bad)), TemplateError) << bad;
    }
}
