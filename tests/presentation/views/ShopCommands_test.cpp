// The shop commands hand one plain popup handle to the popup manager, over the current popup and not stacked.
#include "presentation/views/ShopCommands.h"

#include <gtest/gtest.h>

#include "foundation/logging/CoreLogger.h"
#include "core/services/NullService.h"
#include "platform/engine/Debug.h"
#include "presentation/modality/AppModalHandle.h"

namespace {

using namespace Zintar;

// Stands in for the popup manager: Add stores the handle with its two flags and shows nothing.
// Because calls holds shared pointers, the handle can still be inspected after Execute has
// returned.
struct RecordingManager final : NullService, IModalityManager {
    struct Call {
        std::shared_ptr<IModalHandle> handle;
        bool isOverriding, isStacking;
    };
    std::vector<Call> calls;
    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding, bool isStacking) override {
        calls.push_back({handle, isOverriding, isStacking});
        return handle;
    }
    bool IsModalPresent() const override { return false; }
    std::string ModalName() const override { return ""; }
    void CloseAllModals() override {}
};

// C must be default constructible and offer a modalityManager member and Execute. The logger is
// reset, enabled and lowered to Trace before Execute, because the last check needs the command's
// own log line to reach the capture.
template <class C>
void ExpectOpens(const std::string& module, const std::string& path) {
    SCOPED_TRACE(module);
    CoreLogger::ResetForTests();
    CoreLogger::Enabled = true;
    CoreLogger::SetThreshold(CoreLogger::Severity::Trace);
    engine::LogCapture log;
    auto manager = std::make_shared<RecordingManager>();
    C command;
    command.modalityManager = manager;
    command.Execute();
    // Exactly one call is required before element 0 is read below; with none, the index would be
    // out of range.
    ASSERT_EQ(manager->calls.size(), 1u);
    auto* handle = dynamic_cast<AppModalHandle<>*>(manager->calls[0].handle.get());
    ASSERT_NE(handle, nullptr) << "a plain handle";
    EXPECT_EQ(handle->TemplatePath(), path);
    EXPECT_EQ(handle->MaskType(), IModalMaskType::Masked);
    EXPECT_TRUE(manager->calls[0].isOverriding);
    EXPECT_FALSE(manager->calls[0].isStacking);
    EXPECT_TRUE(log.Contains(module + ":Execute")) << "logged under its own module";
    CoreLogger::ResetForTests();
}

TEST(ShopCommands, EachOpensItsPopupOverTheCurrentOne) {
    ExpectOpens<ExampleShopButtonCommand>("ExampleShopButtonCommand", "GamePopups/ExampleShopModal");
    ExpectOpens<OpenShopCommand>("OpenShopCommand", "GamePopups/ShopModal");
}

// The manager pointer is left unset here. Any exception type satisfies the check, so the test
// fixes that Execute throws, not what it throws.
TEST(ShopCommands, WithoutAModalityManagerTheyFailLoudly) {
    OpenShopCommand command;
    EXPECT_ANY_THROW(command.Execute());
}

}  // namespace
