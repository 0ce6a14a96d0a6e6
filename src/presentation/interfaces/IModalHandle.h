#pragma once
// A popup handle as the kernel and the dialog service pass it on. The popup
// framework gives handles their opening, closing and events.
#include <string>

namespace Zintar {

class IModalHandle {
public:
    virtual ~IModalHandle() = default;
    // The popup's name (its template object's).
    virtual std::string Name() const = 0;
    // The handle's text for logs.
    virtual std::string ToString() const { return Name(); }
};

}  // namespace Zintar
