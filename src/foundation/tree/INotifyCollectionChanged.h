#pragma once
#include "foundation/tree/CollectionChangedEventHandler.h"
#include "foundation/tree/IPublisher.h"

namespace Zintar::Collections {

// A collection whose changes can be subscribed to.
template <class T>
class INotifyCollectionChanged : public IPublisher<CollectionChangedEventHandler<T>> {};

}  // namespace Zintar::Collections
