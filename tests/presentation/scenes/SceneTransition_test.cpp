// Transitions over stepped frames: the stage machine and its events, the
// level-loaded reaction, progress, and what the three effects draw, redirect
// and attach.
#include "SceneTestSupport.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/TextFormat.h"
#include "presentation/scenes/SceneCrossfade.h"
#include "presentation/scenes/SceneFadeOutIn.h"
#include "presentation/scenes/ShaderSceneTransition.h"

namespace scenetest {
namespace {

using Zintar::SceneManager::SceneCrossfade;
using Zintar::SceneManager::SceneFadeOutIn;
using Zintar::SceneManager::ShaderSceneTransition;
using Stage = SceneTransition::Stage;

// Steps scene transitions through their stages and checks the events, progress and drawing that go
// with them. Place builds an effect under a Menu root, Activate starts its exit sequence, and a
// level-loaded notice, sent through the engine or called directly, moves it from covering the old
// scene to uncovering the new one. Watch writes the stage events to the shared journal, and Pass
// returns what one interface pass drew. The notices come without a real scene load, so timing
// depends on the stepped frames alone.
class SceneTransitionTest : public SceneFixture {
protected:
    // A transition of type T on a child of a "Menu" root, configured before its creation.
    template <class T = SceneTransition>
    T* Place(std::function<void(T&)> configure = {}) {
        engine::SceneObject* root = engine::SceneObject::Create("Menu");
        engine::SceneObject* object = engine::SceneObject::Create("Effect", &root->transform());
        // Inactive while it is built, so that configure can set the fields before activation
        // creates the component; an effect that reads them at creation would otherwise see the
        // defaults.
        object->SetActive(false);
        auto* t = object->AddComponent<T>();
        if (configure) configure(*t);
        object->SetActive(true);
        menu_ = root;
        return t;
    }
    void Watch(SceneTransition& t) {
        auto add = [j = journal_](std::string event) {
            return [j, event](SceneTransition& tr) {
                // An entry reads event@game time:stage number. "EndOut@1:2" is the end of the
                // out-phase at 1 s, with the stage already at 2, Limbo; Out is 1, In is 3 and Done
                // is 4.
                j->push_back(event + "@" + engine::TextFormat::ToText(engine::Time::time()) + ":" +
                             std::to_string(static_cast<int>(tr.stage())));
            };
        };
        t.SubscribeStartTransitionOut(add("StartOut"));
        t.SubscribeEndTransitionOut(add("EndOut"));
        t.SubscribeStartTransitionIn(add("StartIn"));
        t.SubscribeEndTransitionIn(add("EndIn"));
    }
    // Starts the exit sequence the way a controller's Terminate does.
    static engine::RoutineHandle Activate(SceneTransition& t) {
        // The routine runs up to its first yield within this call, so the stage has left Inactive
        // before any frame is stepped.
        return Zintar::RoutineFactory::Instance().StartRoutine(t.ExitSequence());
    }
    // Returns a copy of the calls made in this pass only; a later pass replaces the engine's list
    // and does not add to it.
    static std::vector<engine::GUI::DrawTextureCall> Pass() {
        engine::GUI::DrawPass();
        return engine::GUI::draws();
    }

    engine::Ref<engine::SceneObject> menu_;
};

TEST_F(SceneTransitionTest, StagesRunOutLimboInDoneOnGameTime) {
    SceneTransition* t = Place<SceneTransition>([](SceneTransition& s) {
        s.transitionOutMinimalDuration = 1;
        s.transitionInMinimalDuration = 2;
    });
    // The transition destroys itself at the end. This reference turns empty then, while the plain
    // pointer must not be used any more.
    engine::Ref<SceneTransition> ref(t);
    EXPECT_EQ(t->transitionName, "SceneTransition");
    Watch(*t);
    engine::RoutineHandle exit = Activate(*t);
    EXPECT_EQ(t->stage(), Stage::Out);
    EXPECT_EQ(*journal_, (Journal{"StartOut@0:1"}));
    Step(2, 0.25f);
    // Two frames of 0.25 s are half of the 1 s out-phase.
    EXPECT_FLOAT_EQ(t->progress(), 0.5f);
    Step(2, 0.25f);
    // The minimal duration passed: Limbo, detached as a persistent root.
    EXPECT_EQ(t->stage(), Stage::Limbo);
    EXPECT_EQ(*journal_, (Journal{"StartOut@0:1", "EndOut@1:2"}));
    EXPECT_FLOAT_EQ(t->progress(), 1.0f);
    EXPECT_TRUE(t->outDone());
    // The effect leaves its parent and becomes persistent, so that it outlives the scene it
    // covers. Its former root does not, and would be unloaded with the rest of Menu.
    EXPECT_EQ(t->transform().parent(), nullptr);
    EXPECT_TRUE(t->sceneObject().isPersistent());
    EXPECT_FALSE(menu_->isPersistent());
    // Being in Limbo is not yet being done: the exit reports done one frame later, and its routine
    // ends one frame after that.
    EXPECT_FALSE(t->done());
    EXPECT_TRUE(exit.isRunning());
    Step(1, 0.25f);
    EXPECT_TRUE(t->done());
    Step(1, 0.25f);
    EXPECT_FALSE(exit.isRunning());

    // The engine's level-loaded notice starts the in-phase.
    engine::Engine::Instance().SendLevelLoaded(3);
    EXPECT_EQ(t->stage(), Stage::In);
    EXPECT_FLOAT_EQ(t->progress(), 1.0f);
    Step(4, 0.25f);
    // In the in-phase progress runs backwards, from 1 to 0: after 1 s of 2 s it is 1 - 0.5.
    EXPECT_FLOAT_EQ(t->progress(), 0.5f);
    Step(4, 0.25f);
    EXPECT_EQ(t->stage(), Stage::Done);
    EXPECT_TRUE(t->inDone());
    EXPECT_FLOAT_EQ(t->progress(), 0.0f);
    // Four frames for the out-phase and two for the exit's ending bring game time to 1.5 s, when
    // the notice arrives; 2 s later the in-phase ends at 3.5 s.
    EXPECT_EQ(*journal_, (Journal{"StartOut@0:1", "EndOut@1:2", "StartIn@1.5:3", "EndIn@3.5:4"}));
    EXPECT_TRUE(ref);
    // Done is visible for one frame before the object goes, which gives listeners and tests time
    // to read it.
    Step(1, 0.25f);
    EXPECT_FALSE(ref);
    const std::vector<std::string> expected{
        "Effect activated!",
        "starting transition out...",
        "breaking from transition out - timeout...",
        "ending transition out...",
        "transition out ended",
        "Received Level Loaded event - stopping fade out if still running",
        "staring transition in...",
        "transition in started",
        "ending transition in...",
        "transition in ended"};
    // The whole log is compared, order and spelling included. The "timeout" line is the normal end
    // of an out-phase whose minimal duration has passed.
    EXPECT_EQ(SceneLines(), expected);
}

TEST_F(SceneTransitionTest, LevelLoadDuringTheOutPhaseCutsItShort) {
    SceneTransition* t = Place<SceneTransition>([](SceneTransition& s) { s.transitionOutMinimalDuration = 2; });
    Watch(*t);
    Activate(*t);
    Step(2, 0.25f);
    // The notice comes at 0.5 s of a 2 s out-phase. The stage goes straight to In and outDone is
    // set, because the old scene is already gone and there is nothing left to cover.
    t->LevelLoaded(1);
    EXPECT_EQ(t->stage(), Stage::In);
    EXPECT_TRUE(t->outDone());
    Step(20, 0.25f);
    // No EndOut entry: the cut phase raises no end event, so a listener must not count on one. The
    // in-phase takes its default 3 s, from 0.5 to 3.5.
    EXPECT_EQ(*journal_, (Journal{"StartOut@0:1", "StartIn@0.5:3", "EndIn@3.5:4"}));
    EXPECT_FALSE(Logged("breaking from transition out"));
}

TEST_F(SceneTransitionTest, OnlyACoveringTransitionReactsToLevelLoads) {
    SceneTransition* t = Place<SceneTransition>();
    Watch(*t);
    // Before activation the notice is logged but changes nothing.
    t->LevelLoaded(0);
    EXPECT_EQ(t->stage(), Stage::Inactive);
    EXPECT_TRUE(Logged("Received Level Loaded event - stopping fade out if still running"));
    Activate(*t);
    // The default out-phase lasts 0 s, so the transition is already in Limbo and this notice
    // starts the in-phase.
    t->LevelLoaded(0);
    Step(5);
    t->LevelLoaded(0);  // while fading in: not started again
    Step(40);
    // One entry for each of the four stage events; a restart by the third notice would have added
    // another StartIn.
    EXPECT_EQ(journal_->size(), 4u);
    EXPECT_EQ(Count("staring transition in..."), 1u);
}

TEST_F(SceneTransitionTest, ActivatingTwiceFailsTheAssert) {
    SceneTransition* t = Place<SceneTransition>();
    Activate(*t);
    // ExitSequence gives a factory, and the second pair of brackets makes the routine. It is
    // advanced by hand so that the exception reaches the test directly.
    engine::Routine again = t->ExitSequence()();
    EXPECT_THROW(
        {
            try {
                again.MoveNext();
            } catch (const Zintar::AssertionFailedException& e) {
                EXPECT_STREQ(e.what(), "Activated twice!");
                // Thrown on after the message check, so that the outer macro can verify the type
                // as well.
                throw;
            }
        },
        Zintar::AssertionFailedException);
    EXPECT_TRUE(capture_->Contains(engine::LogChannel::Error, "Activated twice!"));
}

TEST_F(SceneTransitionTest, ProgressIsClampedToTheUnitRange) {
    SceneTransition* t = Place<SceneTransition>([](SceneTransition& s) {
        s.transitionOutMinimalDuration = 2;
        s.transitionInMinimalDuration = 4;
    });
    struct Case {
        float elapsed, out, in;
    };
    // At 1 s the out-phase gives 1/2 = 0.5 and the in-phase 1 - 1/4 = 0.75. Times before the start
    // or past the end are held at the limits: -1 gives 0 and 1, 9 gives 1 and 0.
    for (const Case& c : {Case{-1, 0, 1}, Case{0, 0, 1}, Case{1, 0.5f, 0.75f}, Case{2, 1, 0.5f}, Case{9, 1, 0}}) {
        t->HandleOut(c.elapsed);
        EXPECT_FLOAT_EQ(t->progress(), c.out) << c.elapsed;
        t->HandleIn(c.elapsed);
        EXPECT_FLOAT_EQ(t->progress(), c.in) << c.elapsed;
    }
    // A phase without duration is complete, never a division by zero.
    t->transitionOutMinimalDuration = 0;
    t->transitionInMinimalDuration = 0;
    t->HandleOut(0);
    EXPECT_FLOAT_EQ(t->progress(), 1);
    t->HandleIn(0);
    EXPECT_FLOAT_EQ(t->progress(), 0);
}

TEST_F(SceneTransitionTest, TransitionsStandStillWhileGameTimeIsStopped) {
    SceneTransition* t = Place<SceneTransition>([](SceneTransition& s) { s.transitionOutMinimalDuration = 1; });
    Activate(*t);
    Step(2, 0.25f);
    engine::Time::SetTimeScale(0);
    // Twenty frames make 5 s of frame time, but none of it counts as game time, so the phase stays
    // at its halfway point.
    Step(20, 0.25f);
    EXPECT_EQ(t->stage(), Stage::Out);
    EXPECT_FLOAT_EQ(t->progress(), 0.5f);
    engine::Time::SetTimeScale(1);
    // Half a second is left, which two frames would cover; the third is a margin.
    Step(3, 0.25f);
    EXPECT_EQ(t->stage(), Stage::Limbo);
}

TEST_F(SceneTransitionTest, CrossfadeDrawsTheOldImageOverTheNewSceneByStage) {
    // Set before activation, because the texture takes its size from the screen at that moment.
    engine::Screen::SetResolution(800, 600);
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    SceneCrossfade* t = Place<SceneCrossfade>([](SceneCrossfade& s) { s.transitionInMinimalDuration = 1; });
    EXPECT_TRUE(Pass().empty());  // Inactive
    Activate(*t);
    ASSERT_TRUE(t->targetTexture());
    EXPECT_EQ(t->targetTexture()->width(), 800);
    EXPECT_EQ(t->targetTexture()->height(), 600);
    EXPECT_EQ(t->targetTexture()->depth(), 24);
    // From here the main camera renders into the texture and not to the screen; the effect shows
    // that texture over the full screen.
    EXPECT_EQ(camera->targetTexture, t->targetTexture());
    // The out-phase of 0 s is over before the first pass, so Limbo is the stage met here, with the
    // old image fully opaque.
    for (Stage expected : {Stage::Limbo}) {
        auto draws = Pass();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(t->stage(), expected);
        EXPECT_EQ(draws[0].position, (engine::Rect{0, 0, 800, 600}));
        EXPECT_EQ(draws[0].texture, t->targetTexture());
        EXPECT_FLOAT_EQ(draws[0].color.a, 1);
        EXPECT_EQ(draws[0].depth, 0);
    }
    t->LevelLoaded(1);
    Step(2, 0.25f);
    auto draws = Pass();
    ASSERT_EQ(draws.size(), 1u);
    // Half of the 1 s in-phase has passed, so the old image is drawn at 1 - 0.5.
    EXPECT_FLOAT_EQ(draws[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(engine::GUI::color().a, 1);  // the interface colour is restored
    Step(2, 0.25f);
    EXPECT_EQ(t->stage(), Stage::Done);
    EXPECT_TRUE(Pass().empty());
}

TEST_F(SceneTransitionTest, CrossfadeWithoutMainCameraRedirectsNothingAndStillDraws) {
    SceneCrossfade* t = Place<SceneCrossfade>();
    Activate(*t);
    // With no camera to redirect, activation still succeeds and the texture is still drawn.
    EXPECT_EQ(Pass().size(), 1u);
}

TEST_F(SceneTransitionTest, FadeDrawsItsColourInEveryStage) {
    struct Case {
        bool fadeIn, fadeOut;
        float outAlpha, inAlpha;  // half-way through each phase
    };
    // Each flag turns off the ramp of its own phase. Without fadeOut the colour covers the screen
    // fully from the start of the out-phase; without fadeIn it stays opaque through the in-phase
    // and disappears only at Done.
    for (const Case& c : {Case{true, true, 0.5f, 0.5f}, Case{true, false, 1, 0.5f}, Case{false, true, 0.5f, 1}}) {
        SCOPED_TRACE(testing::Message() << c.fadeIn << c.fadeOut);
        Restart();
        engine::Screen::SetResolution(640, 480);
        SceneFadeOutIn* t = Place<SceneFadeOutIn>([&c](SceneFadeOutIn& s) {
            s.fadeIn = c.fadeIn;
            s.fadeOut = c.fadeOut;
            s.fadeColor = engine::Color(0.25f, 0.5f, 0.75f, 1);
            s.transitionOutMinimalDuration = 1;
            s.transitionInMinimalDuration = 1;
        });
        EXPECT_TRUE(Pass().empty());  // its texture is made when it starts
        Step(1, 0.25f);
        auto draws = Pass();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FLOAT_EQ(draws[0].color.a, 0);  // Inactive: drawn, fully transparent
        EXPECT_EQ(draws[0].position, (engine::Rect{0, 0, 640, 480}));
        // One pixel is enough, since it is stretched over the screen and coloured by the draw
        // colour.
        EXPECT_EQ(draws[0].texture->width(), 1);
        EXPECT_EQ(draws[0].texture->height(), 1);
        EXPECT_FLOAT_EQ(draws[0].color.r, 0.25f);
        EXPECT_FLOAT_EQ(draws[0].color.g, 0.5f);
        EXPECT_FLOAT_EQ(draws[0].color.b, 0.75f);
        Activate(*t);
        Step(2, 0.25f);
        EXPECT_FLOAT_EQ(Pass()[0].color.a, c.outAlpha);
        Step(2, 0.25f);
        EXPECT_EQ(t->stage(), Stage::Limbo);
        // Limbo is opaque whatever the flags say, so the change of scenes stays hidden.
        EXPECT_FLOAT_EQ(Pass()[0].color.a, 1);
        t->LevelLoaded(1);
        Step(2, 0.25f);
        EXPECT_FLOAT_EQ(Pass()[0].color.a, c.inAlpha);
        Step(2, 0.25f);
        EXPECT_EQ(t->stage(), Stage::Done);
        // Done is still drawn, with alpha 0, unlike the crossfade, which stops drawing at this
        // stage.
        EXPECT_FLOAT_EQ(Pass()[0].color.a, 0);
    }
}

// Adds cameras to the transition fixture for the shader effect, which copies cameras to capture
// the old scene and later attaches a processor to one of them.
class ShaderTransitionTest : public SceneTransitionTest {
protected:
    engine::Camera* AddCamera(const std::string& name, bool main) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        if (main) object->SetTag("MainCamera");
        // Every camera gets a listener, so that its clone has one too and the test can see that it
        // was switched off.
        object->AddComponent<engine::AudioListener>();
        return object->AddComponent<engine::Camera>();
    }
};

TEST_F(ShaderTransitionTest, OldSceneIsCapturedAndHandedToTheShaderOfTheTargetCamera) {
    engine::Screen::SetResolution(320, 200);
    AddCamera("Main Camera", true);
    engine::Camera* ui = AddCamera("UICamera", false);
    auto material = std::make_shared<engine::Material>("Blend");
    ShaderSceneTransition* t = Place<ShaderSceneTransition>([&](ShaderSceneTransition& s) {
        s.material = material;
        // The camera is called "UICamera", so part of the object's name is enough for a match.
        s.targetCameraName = "UI";
        s.transitionInMinimalDuration = 1;
    });
    Activate(*t);
    ASSERT_TRUE(t->oldSceneTexture());
    EXPECT_EQ(t->oldSceneTexture()->width(), 320);
    EXPECT_EQ(t->oldSceneTexture()->depth(), 24);
    auto clones = t->clonedCameras();
    // Both cameras are cloned, not just the target: the captured image needs the whole old scene.
    ASSERT_EQ(clones.size(), 2u);
    std::vector<std::string> rendered;
    for (const auto& draw : t->oldSceneTexture()->draws()) rendered.push_back(draw.camera);
    EXPECT_EQ(rendered, (std::vector<std::string>{"Main Camera_clone", "UICamera_clone"}));
    // The clones are persistent, have rendered exactly once and have their listeners disabled, so
    // that they do not listen alongside the originals.
    for (engine::Camera* clone : clones) {
        EXPECT_TRUE(clone->sceneObject().isPersistent());
        EXPECT_EQ(clone->renderCount(), 1);
        EXPECT_FALSE(clone->GetComponent<engine::AudioListener>()->enabled());
    }
    engine::Ref<engine::Camera> firstClone(clones[0]);

    t->LevelLoaded(1);
    Step(1, 0.25f);
    // The clones are needed only for the capture and are gone within a frame of the new level.
    EXPECT_FALSE(firstClone);
    auto processors = t->shaderProcessors();
    ASSERT_EQ(processors.size(), 1u);
    EXPECT_EQ(&processors[0]->sceneObject(), &ui->sceneObject());
    auto used = processors[0]->material;
    ASSERT_TRUE(used);
    // The effect works on a copy of the material. The values written in each frame stay out of the
    // configured one, which is checked again through "_now" below.
    EXPECT_NE(used, material);
    EXPECT_EQ(used->shaderName(), "Blend");
    EXPECT_EQ(used->GetTexture("_tex1"), t->oldSceneTexture());
    // The in-phase began at game time 0 and lasts 1 s, so the shader is given 0 and 1 as its
    // limits, and "_now" follows game time: 0.25 after one frame, 0.5 after two.
    EXPECT_FLOAT_EQ(used->GetFloat("_startTime"), 0);
    EXPECT_FLOAT_EQ(used->GetFloat("_endTime"), 1);
    EXPECT_FLOAT_EQ(used->GetFloat("_now"), 0.25f);
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(used->GetFloat("_now"), 0.5f);
    EXPECT_FALSE(material->HasProperty("_now"));
    Step(2, 0.25f);
    // Four frames complete the 1 s. The processor and the texture are released on reaching Done,
    // while the transition itself still exists and can be asked about them.
    ASSERT_EQ(t->stage(), Stage::Done);  // destroyed only in the next frame
    EXPECT_EQ(ui->GetComponent<Zintar::ShaderProcessor>(), nullptr);
    EXPECT_FALSE(t->oldSceneTexture());
}

TEST_F(ShaderTransitionTest, UnmatchedTargetNameFallsBackToTheMainCamera) {
    engine::Camera* main = AddCamera("Main Camera", true);
    AddCamera("UICamera", false);
    ShaderSceneTransition* t =
        Place<ShaderSceneTransition>([](ShaderSceneTransition& s) { s.material = std::make_shared<engine::Material>("X"); });
    Activate(*t);
    t->LevelLoaded(1);
    // The processor is attached within the LevelLoaded call; no frame has to pass.
    ASSERT_EQ(t->shaderProcessors().size(), 1u);
    EXPECT_EQ(&t->shaderProcessors()[0]->sceneObject(), &main->sceneObject());
}

TEST_F(ShaderTransitionTest, WithoutMaterialOrCameraNothingIsCapturedOrAttached) {
    AddCamera("Main Camera", true);
    ShaderSceneTransition* bare = Place<ShaderSceneTransition>();
    Watch(*bare);
    Activate(*bare);
    EXPECT_FALSE(bare->oldSceneTexture());
    EXPECT_TRUE(bare->clonedCameras().empty());
    bare->LevelLoaded(1);
    EXPECT_TRUE(bare->shaderProcessors().empty());
    Step(40);
    // Without a material the stages still run in full and raise their four events; just the
    // capture and the shader are left out.
    EXPECT_EQ(journal_->size(), 4u);

    // Removes the camera of the first half, so that the second transition has a material but no
    // camera to attach to.
    Restart();
    ShaderSceneTransition* blind =
        Place<ShaderSceneTransition>([](ShaderSceneTransition& s) { s.material = std::make_shared<engine::Material>("X"); });
    Activate(*blind);
    blind->LevelLoaded(1);
    EXPECT_TRUE(blind->shaderProcessors().empty());
}

}  // namespace
}  // namespace scenetest
