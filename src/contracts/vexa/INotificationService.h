#pragma once
// Local notifications as an injected service (the start-up initialises it).
namespace Zintar {

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual bool IsInitialised() const = 0;
    // True when the notifications are ready for use.
    virtual bool Initialize() = 0;
};

}  // namespace Zintar
