#pragma once
// Sharing to other apps.
// The start-up only needs the key to exist and a null provider bound to it;
// the operations arrive with the feature that uses them.
namespace Zintar {

class IShareService {
public:
    virtual ~IShareService() = default;
};

}  // namespace Zintar
