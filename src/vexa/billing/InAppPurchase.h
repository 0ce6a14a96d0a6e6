#pragma once
// Named purchase kinds: one instance per name, made on first request and
// kept for the process; equal names give the same instance. "NoAds" is
// registered from the start.
#include <memory>
#include <string>
#include <vector>

namespace Zintar {

class InAppPurchase {
public:
    static std::shared_ptr<InAppPurchase> NameToEvent(const std::string& name);
    static const std::shared_ptr<InAppPurchase>& NoAds();
    // Every registered kind, in registration order.
    static std::vector<std::shared_ptr<InAppPurchase>> Events();

    const std::string& Name() const { return name_; }
    const std::string& ToString() const { return name_; }

    explicit InAppPurchase(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

}  // namespace Zintar
