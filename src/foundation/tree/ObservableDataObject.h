#pragma once
// A DataObject whose subscribers hear of the changes to its (key, node)
// pairs that its owner reports.
#include "foundation/tree/DataObject.h"
#include "foundation/tree/ObservableCollection.h"

namespace Zintar::Data {

class ObservableDataObject : public ObservableCollection<DataObject, DataPair> {
public:
    static std::shared_ptr<ObservableDataObject> Create() { return std::make_shared<ObservableDataObject>(); }
};

}  // namespace Zintar::Data
