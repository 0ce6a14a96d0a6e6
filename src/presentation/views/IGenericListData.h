#pragma once
// An item view of a list that takes its data entry.
namespace Zintar {

template <class TData>
class IGenericListData {
public:
    virtual ~IGenericListData() = default;
    virtual void SetData(TData data) = 0;
};

}  // namespace Zintar
