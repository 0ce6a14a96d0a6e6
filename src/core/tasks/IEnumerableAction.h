#pragma once
// A restartable routine with a name, an estimate of its length and a result
// announced when a run ends. Every Run() makes a fresh, independent routine.
#include <any>
#include <functional>
#include <string>

#include "core/tasks/EventList.h"
#include "platform/engine/Routine.h"

namespace Zintar {

// A callable that makes a fresh routine on each call.
using EnumeratorFactory = std::function<engine::Routine()>;

// The form with a result of type T (C++ cannot give a class and a template
// the same name, so the generic form carries the suffix "Of").
template <class T>
class IEnumerableActionOf {
public:
    using ResultHandler = std::function<void(const T&)>;
    virtual ~IEnumerableActionOf() = default;

    virtual HandlerId SubscribeResultSet(ResultHandler handler) = 0;
    virtual void UnsubscribeResultSet(HandlerId id) = 0;
    // Subscribes the handler to ResultSet for good (it hears every later run
    // too), then returns Run().
    virtual engine::Routine Run(ResultHandler handler) = 0;
    virtual engine::Routine Run() = 0;
    virtual float EstimateProgress(int iteration) const = 0;
    virtual std::string Name() const = 0;
};

// The form used wherever no result is wanted; its result is an empty std::any.
class IEnumerableAction : public virtual IEnumerableActionOf<std::any> {};

}  // namespace Zintar
