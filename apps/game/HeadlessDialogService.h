#pragma once
// The general dialog of a headless run: there is no screen and no player, so
// a dialog is written as a runner line (its title, message and buttons) and
// stays open; nothing presses its buttons. A start-up that waits on a dialog
// (the server handshake when no game server answers) therefore does not
// finish, and the runner's start-up limit ends the run with its cause. A run
// with a window takes the shipped dialog popup instead (GeneralDialogService).
#include <memory>
#include <string>
#include <vector>

#include "core/services/ComponentService.h"
#include "contracts/presentation/IGeneralDialogService.h"

namespace Zintar::Runner {

class HeadlessDialogService final : public engine::CopyableComponent<HeadlessDialogService, ComponentService>,
                                    public IGeneralDialogService {
public:
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding, bool isCloseOnOutSideTap,
                                       bool stacking) override;
    // Dialogs shown so far.
    int Shown() const { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace Zintar::Runner
