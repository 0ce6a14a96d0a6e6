#pragma once
// A request to show one SDK location: the outcome (shown or failed) comes
// once per Open through the result signal and the optional callback, the
// location's close later through Closed.
#include <functional>
#include <memory>
#include <string>

#include "contracts/vexa/LocationResult.h"

namespace Zintar {

class IPopupHandle {
public:
    virtual ~IPopupHandle() = default;
    virtual std::shared_ptr<LocationResultSignal> Closed() = 0;
    virtual ApplicationLocation Location() const = 0;
    virtual void Location(ApplicationLocation location) = 0;
    virtual std::string Name() const = 0;
    // A timeout of 0 or less shows only a location that is ready now; a
    // positive one waits that many real seconds for it to load.
    virtual void Open(float timeout) = 0;
    virtual void Open(std::function<void(std::shared_ptr<LocationResult>)> resultCallback, float timeout) = 0;
    virtual bool IsReady() = 0;
};

// Where no SDK serves locations: nothing opens; an Open with a callback
// hears one failed result at once, and Closed never fires.
class NullPopupHandle final : public IPopupHandle {
public:
    NullPopupHandle() = default;
    explicit NullPopupHandle(ApplicationLocation location) : location_(std::move(location)) {}

    // A new signal on every read, never dispatched.
    std::shared_ptr<LocationResultSignal> Closed() override { return std::make_shared<LocationResultSignal>(); }
    std::shared_ptr<LocationResultSignal> Result() const { return result_; }
    ApplicationLocation Location() const override { return location_; }
    void Location(ApplicationLocation location) override { location_ = std::move(location); }
    std::string Name() const override { return "Null Popup"; }
    void Open(float timeout) override;
    void Open(std::function<void(std::shared_ptr<LocationResult>)> resultCallback, float timeout) override;
    bool IsReady() override { return false; }

private:
    ApplicationLocation location_;
    std::shared_ptr<LocationResultSignal> result_;
};

}  // namespace Zintar
