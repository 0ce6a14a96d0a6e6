#pragma once
// In-app billing as the game sees it. Which class answers is decided by the
// configured service bindings; NullBillingService when they name none.
namespace Zintar {

class IBillingService {
public:
    virtual ~IBillingService() = default;
    // Starts the store connection; the start-up calls it unless "AutoInitBilling" is false.
    virtual void InitBilling() = 0;
};

}  // namespace Zintar
