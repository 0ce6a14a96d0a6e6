#pragma once
// Sharing the game with other apps, as the share button asks for it.
#include <string>

namespace Zintar {

class IShareService {
public:
    virtual ~IShareService() = default;
    virtual void Init() = 0;
    virtual void ShareWithImage(const std::string& shareSubject, const std::string& shareBodyText,
                                const std::string& appStoreUrl, const std::string& shareHeadLine) = 0;
};

}  // namespace Zintar
