#pragma once
// The runner's general dialog: there is no screen yet, so a dialog is written
// as a runner line and answered in the next frame, as a player would, with the
// button whose caption starts with "Continue" (the handshake's "Continue
// without handshake"); the answer is written too. A dialog without such a
// button stays open and says so.
#include <memory>
#include <string>
#include <vector>

#include "core/services/ComponentService.h"
#include "contracts/presentation/IGeneralDialogService.h"

namespace Zintar::Game {

class HeadlessDialogService final : public engine::CopyableComponent<HeadlessDialogService, ComponentService>,
                                    public IGeneralDialogService {
public:
    std::shared_ptr<IModalHandle> Show(const GeneralDialogData& data, bool isOverriding, bool isCloseOnOutSideTap,
                                       bool stacking) override;
    // Dialogs answered so far.
    int Answered() const { return answered_; }

protected:
    void OnUpdate() override;

private:
    std::vector<GeneralDialogData> open_;
    int answered_ = 0;
};

}  // namespace Zintar::Game
