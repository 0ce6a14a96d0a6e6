#pragma once
// The framework configuration documents by id, merged over the framework folders.
#include <string>

#include "foundation/tree/DataElement.h"
#include "core/services/IService.h"

namespace Zintar {

class IConfigurationService : public virtual IService {
public:
    // The merged document; the shared null element when there is none.
    virtual Data::DataElementPtr GetConfiguration(const std::string& id) = 0;
};

}  // namespace Zintar
