#include "HeadlessDialogService.h"

#include <algorithm>

#include "RunnerConsole.h"
#include "foundation/logging/CoreLogger.h"

namespace Zintar::Game {

namespace {

constexpr const char* LogModule = "zintar_game";

class HeadlessDialogHandle final : public IModalHandle {
public:
    std::string Name() const override { return "GamePopups/GenericDialog"; }
};

bool IsContinue(const BasicDialogButtonData& button) { return button.caption.rfind("Continue", 0) == 0; }

}  // namespace

std::shared_ptr<IModalHandle> HeadlessDialogService::Show(const GeneralDialogData& data, bool isOverriding,
                                                          bool isCloseOnOutSideTap, bool stacking) {
    (void)isOverriding;
    (void)isCloseOnOutSideTap;
    (void)stacking;
    std::string buttons;
    for (const auto& button : data.buttons) buttons += " [" + button->caption + "]";
    Say("dialog '" + data.title + "': " + data.message + buttons);
    open_.push_back(data);
    return std::make_shared<HeadlessDialogHandle>();
}

void HeadlessDialogService::OnUpdate() {
    if (open_.empty()) return;
    auto dialogs = std::move(open_);
    open_.clear();
    for (auto& dialog : dialogs) {
        auto it = std::find_if(dialog.buttons.begin(), dialog.buttons.end(),
                               [](const auto& button) { return button && IsContinue(*button); });
        if (it == dialog.buttons.end()) {
            CoreLogger::LogWarning(LogModule, "dialog '" + dialog.title + "' has no button to continue with; it stays open");
            continue;
        }
        Say("answered the dialog '" + dialog.title + "' with '" + (*it)->caption + "'");
        ++answered_;
        (*it)->Dispatch();
    }
}

}  // namespace Zintar::Game
