#pragma once
// The corridor's analytics events, as the analytics catalogue sends them
// (with its common keys): a classroom door entered, locked or unlocked.
#include <string>

namespace Zintar {

class IClassEvents {
public:
    virtual ~IClassEvents() = default;
    // "classEntered" with "classID".
    virtual void ClassEnteredEvent(const std::string& className) = 0;
};

}  // namespace Zintar
