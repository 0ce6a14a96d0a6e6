#pragma once
// Base of the null providers: always ready, at the first step of their initializer.
#include "core/services/IService.h"

namespace Zintar {

class NullService : public virtual IService {
public:
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override;
};

}  // namespace Zintar
