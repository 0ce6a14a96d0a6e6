#pragma once
// A typed weak reference: it does not keep its target alive. Target() is the
// target while someone still owns it, null afterwards.
#include <memory>

namespace Zintar {

template <class T>
class WeakReference : public std::weak_ptr<T> {
public:
    explicit WeakReference(const std::shared_ptr<T>& target) : std::weak_ptr<T>(target) {}
    // Shared ownership has no finalisers to resurrect an object, so the flag
    // changes nothing; it is kept so that callers can read back what they asked for.
    WeakReference(const std::shared_ptr<T>& target, bool trackResurrection)
        : std::weak_ptr<T>(target), trackResurrection_(trackResurrection) {}

    std::shared_ptr<T> Target() const { return this->lock(); }
    void Target(const std::shared_ptr<T>& target) { std::weak_ptr<T>::operator=(target); }

    bool TrackResurrection() const { return trackResurrection_; }

private:
    bool trackResurrection_ = false;
};

}  // namespace Zintar
