#pragma once
// An item view a list can find by id.
namespace Zintar {

template <class TId>
class IIdentifiable {
public:
    virtual ~IIdentifiable() = default;
    virtual TId GetId() = 0;
    // True when the item answers to this id.
    virtual bool Identify(TId id) = 0;
};

}  // namespace Zintar
