#pragma once
// A DataArray whose subscribers hear of the changes its owner reports.
#include "foundation/tree/DataArray.h"
#include "foundation/tree/ObservableCollection.h"

namespace Zintar::Data {

class ObservableDataArray : public ObservableCollection<DataArray, DataElementPtr> {
public:
    static std::shared_ptr<ObservableDataArray> Create() { return std::make_shared<ObservableDataArray>(); }
};

}  // namespace Zintar::Data
