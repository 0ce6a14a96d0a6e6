/*
 * Turns each dialog request into one console line and returns a new handle that carries only a
 * fixed name.
 */
#include "HeadlessDialogService.h"

#include "RunnerConsole.h"

namespace Zintar::Runner {

namespace {

class HeadlessDialogHandle final : public IModalHandle {
public:
    std::string Name() const override { return "GamePopups/GenericDialog"; }
};

}  // namespace

std::shared_ptr<IModalHandle> HeadlessDialogService::Show(const GeneralDialogData& data, bool isOverriding,
                                                          bool isCloseOnOutSideTap, bool stacking) {
    (void)isOverriding;
    (void)isCloseOnOutSideTap;
    (void)stacking;
    std::string buttons;
    // Captions Yes and No give " [Yes] [No]"; without buttons the message is followed directly by
    // the closing note.
    for (const auto& button : data.buttons) buttons += " [" + button->caption + "]";
    Say("dialog '" + data.title + "': " + data.message + buttons + " (no player to answer it: it stays open)");
    ++shown_;
    return std::make_shared<HeadlessDialogHandle>();
}

}  // namespace Zintar::Runner
