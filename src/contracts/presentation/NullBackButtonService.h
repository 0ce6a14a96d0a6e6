#pragma once
// The back-button service where none is configured: presses reach no one.
#include "core/services/NullService.h"
#include "contracts/presentation/IBackButtonService.h"

namespace Zintar {

class NullBackButtonService final : public NullService, public IBackButtonService {
public:
    void AddListener(IBackButtonListener*) override {}
    void RemoveListener(IBackButtonListener*) override {}
    void DefaultBackButtonAction() override {}
};

}  // namespace Zintar
