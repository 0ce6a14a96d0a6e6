#pragma once
// A step that must succeed before the kernel starts: the game initializer
// runs every one it finds on its object and starts the kernel only when all
// of them report true.
#include <functional>

#include "core/services/IService.h"
#include "core/tasks/EventList.h"

namespace Zintar {

class IApplicationPreInit : public virtual IService {
public:
    // Raised once with true for success.
    virtual HandlerId SubscribeDone(std::function<void(bool)> handler) = 0;
    virtual void UnsubscribeDone(HandlerId id) = 0;
    virtual void Init() = 0;
};

}  // namespace Zintar
