#pragma once
// A modality manager for tests of popup openers: it records each popup it is
// asked to show, with its flags, and shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "core/services/NullService.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar {

class RecordingModalityManager final : public NullService, public IModalityManager {
public:
    struct Call {
        std::shared_ptr<IModalHandle> handle;
        bool isOverriding;
        bool isStacking;
    };
    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding, bool isStacking) override {
        calls.push_back({handle, isOverriding, isStacking});
        return handle;
    }
    bool IsModalPresent() const override { return !calls.empty(); }
    std::string ModalName() const override { return ""; }
    void CloseAllModals() override {}
    std::vector<Call> calls;
};

}  // namespace Zintar
