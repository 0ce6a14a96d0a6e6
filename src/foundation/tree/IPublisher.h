#pragma once
// A publisher of callbacks of type THandler, with strong subscriptions and
// weak ones that end when their retainer lets the handler go.
#include "foundation/collections/Retainer.h"

namespace Zintar {

template <class THandler>
class IPublisher {
public:
    virtual ~IPublisher() = default;
    // Adds the handler unless an equal one is subscribed already.
    virtual void Subscribe(THandler handler) = 0;
    // Subscribes weakly: the target retains the handler, which is called only
    // while something still holds it.
    virtual void Subscribe(IRetainerOf<THandler>& target, THandler handler) = 0;
    // Removes the first equal strong subscription.
    virtual void UnSubscribe(const THandler& handler) = 0;
    // Removes every strong subscription bound to that very object.
    virtual void UnSubscribe(const void* target) = 0;
};

}  // namespace Zintar
