// The settings popup request through its command binding, and the button
// click hooks.
#include <gtest/gtest.h>

#include "RecordingModalityManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"
#include "contracts/presentation/IModalityManager.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/settings/ButtonClickBasicSound.h"
#include "presentation/settings/ButtonClickSound.h"
#include "presentation/settings/OpenSettingCommand.h"
#include "contracts/presentation/SoundSignals.h"
#include "foundation/logging/CoreLogger.h"

namespace Zintar {
namespace {

// Follows the settings request from its signal through the command binding to a recording modality
// manager, then checks the handle and the flags it was given. The second test adds the click sound
// components to objects with a button, with an event trigger or with neither, and counts the hooks
// they leave. The logger's settings are shared by the class, so the first test resets them at its
// end.
TEST(OpenSettingCommand, TheRequestOpensTheMaskedSettingsPopupInFrontWithoutStacking) {
    CoreLogger::Enabled = true;
    // The lowest threshold lets the command's own log line through to the capture.
    CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
    auto manager = std::make_shared<RecordingModalityManager>();
    ioc::Context context;
    context.injectionBinder().Bind<IModalityManager>().ToValue(manager);
    context.injectionBinder().Bind<RequestOpenSettingsSignal>().ToSingleton();
    context.commandBinder().Bind<RequestOpenSettingsSignal>().To<OpenSettingCommand>();
    engine::LogCapture log;
    context.injectionBinder().GetInstance<RequestOpenSettingsSignal>()->Dispatch();

    ASSERT_EQ(manager->calls.size(), 1u);
    const auto& call = manager->calls[0];
    EXPECT_TRUE(call.isOverriding);
    EXPECT_FALSE(call.isStacking);
    // The manager records the handle by its interface; the template path and mask type are read
    // through the base class, and a failed cast stops the test before they are.
    auto handle = std::dynamic_pointer_cast<AppModalHandleBase>(call.handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->TemplatePath(), "GamePopups/SettingsModal");
    EXPECT_EQ(handle->MaskType(), IModalMaskType::Masked);
    EXPECT_TRUE(log.Contains("OpenSettingCommand:Execute"));
    CoreLogger::ResetForTests();
}

TEST(ButtonClickHooks, AButtonGetsAClickListenerElseAnEventTriggerAPointerClickEntry) {
    auto* withButton = engine::SceneObject::Create("Button");
    auto* button = withButton->AddComponent<engine::Button>();
    // This object has both parts. The button wins, and the trigger's list must stay empty.
    auto* trigger = withButton->AddComponent<engine::EventTrigger>();
    withButton->AddComponent<ButtonClickSound>();
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    EXPECT_TRUE(trigger->triggers.empty());
    // The two components do not replace each other's hook: the count goes from 1 to 2.
    withButton->AddComponent<ButtonClickBasicSound>();
    EXPECT_EQ(button->onClick.listenerCount(), 2u);

    auto* withTrigger = engine::SceneObject::Create("Trigger");
    auto* onlyTrigger = withTrigger->AddComponent<engine::EventTrigger>();
    withTrigger->AddComponent<ButtonClickBasicSound>();
    withTrigger->AddComponent<ButtonClickSound>();
    // Each component adds an entry of its own, even for the same event.
    ASSERT_EQ(onlyTrigger->triggers.size(), 2u);
    EXPECT_EQ(onlyTrigger->triggers[0].eventID, engine::EventTriggerType::PointerClick);

    // Neither: nothing to hook, nothing fails.
    EXPECT_NO_THROW(engine::SceneObject::Create("Plain")->AddComponent<ButtonClickSound>());
    // Runs both listeners with no sound manager set up in this test; an exception here would fail
    // it.
    button->onClick.Invoke();
}

}  // namespace
}  // namespace Zintar
