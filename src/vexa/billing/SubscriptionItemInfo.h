/*
 * Lets billing callers read subscription details through an abstract interface instead of the
 * purchasing package's own record. The wrapper holds its own copy of that record and answers from
 * it. Three-valued answers pass through Map at each read, while dates, texts and counts are
 * returned as stored. VexaBillingService::GetSubscriptionInfo builds the wrapper and hands it out
 * as the interface.
 */
#pragma once
// A subscription's information as billing hands it out, over the purchasing
// package's answers. A package answer outside true/false/unsupported reads
// as Unsupported.
#include <cstdint>
#include <string>

#include "platform/store/Purchasing.h"

namespace Zintar {

// True is 0 here, so a cast to bool would read the wrong way round. Compare with the named values,
// as VexaBillingService does.
enum class SubscriptionItemInfoResult : int { True = 0, False = 1, Unsupported = 2 };

std::string ToString(SubscriptionItemInfoResult result);

// Callers hold this through a shared pointer to the base. Unsupported is an answer of its own, so
// a test for "not True" also covers the case where the store cannot tell.
class SubscriptionItemInfo {
public:
    virtual ~SubscriptionItemInfo() = default;
    virtual std::string getProductId() const = 0;
    virtual std::int64_t getPurchaseDate() const = 0;  // seconds since the epoch
    virtual SubscriptionItemInfoResult isSubscribed() const = 0;
    virtual SubscriptionItemInfoResult isExpired() const = 0;
    virtual SubscriptionItemInfoResult isCancelled() const = 0;
    virtual SubscriptionItemInfoResult isFreeTrial() const = 0;
    virtual SubscriptionItemInfoResult isAutoRenewing() const = 0;
    virtual std::int64_t getRemainingTime() const = 0;  // seconds
    virtual SubscriptionItemInfoResult isIntroductoryPricePeriod() const = 0;
    virtual std::string getIntroductoryPrice() const = 0;
    virtual std::int64_t getIntroductoryPricePeriodCycles() const = 0;
    virtual std::int64_t getExpireDate() const = 0;
    virtual std::int64_t getCancelDate() const = 0;
    virtual std::string getSkuDetails() const = 0;
};

class SubscriptionItemInfoWrapper final : public SubscriptionItemInfo {
public:
    // Takes the record by value and keeps it, so the object is a snapshot: the remaining time, for
    // example, does not count down after construction. Ask for a new object to get current values.
    explicit SubscriptionItemInfoWrapper(store::SubscriptionInfo info) : info_(std::move(info)) {}
    std::string getProductId() const override { return info_.productId; }
    std::int64_t getPurchaseDate() const override { return info_.purchaseDate; }
    SubscriptionItemInfoResult isSubscribed() const override { return Map(info_.subscribed); }
    SubscriptionItemInfoResult isExpired() const override { return Map(info_.expired); }
    SubscriptionItemInfoResult isCancelled() const override { return Map(info_.cancelled); }
    SubscriptionItemInfoResult isFreeTrial() const override { return Map(info_.freeTrial); }
    SubscriptionItemInfoResult isAutoRenewing() const override { return Map(info_.autoRenewing); }
    std::int64_t getRemainingTime() const override { return info_.remainingSeconds; }
    SubscriptionItemInfoResult isIntroductoryPricePeriod() const override {
        return Map(info_.introductoryPricePeriod);
    }
    std::string getIntroductoryPrice() const override { return info_.introductoryPrice; }
    std::int64_t getIntroductoryPricePeriodCycles() const override { return info_.introductoryPricePeriodCycles; }
    std::int64_t getExpireDate() const override { return info_.expireDate; }
    std::int64_t getCancelDate() const override { return info_.cancelDate; }
    std::string getSkuDetails() const override { return info_.skuDetails; }

    static SubscriptionItemInfoResult Map(store::SubscriptionResult answer);

private:
    store::SubscriptionInfo info_;
};

}  // namespace Zintar
