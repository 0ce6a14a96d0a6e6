#pragma once
// Strong references kept for a publisher that holds its subscribers only
// weakly: a retained object lives as long as the retainer. There is no release.
#include <memory>
#include <vector>

namespace Zintar {

class IRetainer {
public:
    virtual ~IRetainer() = default;
    virtual void Retain(std::shared_ptr<void> obj) = 0;
};

// The typed form (suffix "Of": C++ cannot give a class and a template the same name).
template <class T>
class IRetainerOf {
public:
    virtual ~IRetainerOf() = default;
    virtual void Retain(std::shared_ptr<T> obj) = 0;
};

class Retainer : public IRetainer {
public:
    // Keeps the object unless it is already kept (by identity); null is ignored.
    void Retain(std::shared_ptr<void> obj) override;
    std::size_t Count() const { return objects_.size(); }

private:
    std::vector<std::shared_ptr<void>> objects_;
};

template <class T>
class RetainerOf : public Retainer, public IRetainerOf<T> {
public:
    using Retainer::Retain;
    void Retain(std::shared_ptr<T> obj) override { Retainer::Retain(std::shared_ptr<void>(std::move(obj))); }
};

}  // namespace Zintar
