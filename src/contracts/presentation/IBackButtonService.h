#pragma once
// The device back button: listeners register with the service and are asked
// newest first until one handles the press.
#include "core/services/IService.h"

namespace Zintar {

class IBackButtonListener {
public:
    virtual ~IBackButtonListener() = default;
    // Registers with the back-button service. Listeners that register
    // themselves override both; one registered by its owner needs neither.
    virtual void SubscribeToBackButtonEvent() {}
    // Unregisters; a listener does so before it is destroyed.
    virtual void UnSubscribeFromBackButtonEvent() {}
    // True when the press was handled (the search stops).
    virtual bool HandleBackButtonPress() = 0;
};

class IBackButtonService : public virtual IService {
public:
    virtual void AddListener(IBackButtonListener* listener) = 0;
    virtual void RemoveListener(IBackButtonListener* listener) = 0;
    virtual void DefaultBackButtonAction() = 0;
};

}  // namespace Zintar
