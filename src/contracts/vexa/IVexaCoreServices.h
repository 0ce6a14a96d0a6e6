#pragma once
// The SDK's general services as the game sees them.
namespace Zintar {

class IVexaCoreServices {
public:
    virtual ~IVexaCoreServices() = default;
    // True when the SDK consumed the device back press.
    virtual bool OnBackPressed() = 0;
};

}  // namespace Zintar
