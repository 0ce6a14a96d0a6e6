#pragma once
// Signals of the store and of in-app purchases.
#include <memory>

#include "platform/ioc/Signal.h"

namespace Zintar {

class ItemConfigData;
class IAPConfigData;
class PurchaseIAPResult;

// An in-app purchase starts.
struct RequestPurchaseInAppItemSignal final : ioc::Signal<std::shared_ptr<IAPConfigData>> {};
// A cost purchase of an item of type Reward succeeded.
struct RewardItemBoughtSignal final : ioc::Signal<std::shared_ptr<ItemConfigData>> {};
// Billing ended a purchase, successful or not.
struct PurchasedIAPSignal final : ioc::Signal<std::shared_ptr<PurchaseIAPResult>> {};
// The purchase command has handled a billing result.
struct IAPPurchaseDoneSignal final : ioc::Signal<std::shared_ptr<PurchaseIAPResult>> {};
// The restore button asks billing to restore purchases.
struct RequestRestoreSignal final : ioc::Signal<> {};
// Billing ended a restore (success).
struct PurchasesRestoredSignal final : ioc::Signal<bool> {};

}  // namespace Zintar
