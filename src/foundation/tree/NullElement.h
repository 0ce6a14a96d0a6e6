#pragma once
// The one null element: what a lookup of a missing key gives. Shared by every
// tree; every change asked of it is ignored.
#include <memory>

#include "foundation/tree/DataElement.h"

namespace Zintar::Data {

class NullElement final : public DataElement {
    struct Key {};

public:
    explicit NullElement(Key) {}
    static const std::shared_ptr<NullElement>& Instance();

    Zintar::Data::DataType DataType() const override { return Zintar::Data::DataType::Null; }
    std::string ToString() const override { return {}; }

protected:
    void SaveInternal(std::string& out, int depth, WriteForm form) const override;
};

}  // namespace Zintar::Data
