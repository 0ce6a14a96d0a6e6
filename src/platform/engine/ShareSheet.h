#pragma once
// The device's share sheet, where the player picks the app to share with.
// The stand-in opens nothing: it records every request, in call order, for
// Requests(). ResetForTests() forgets them.
#include <string>
#include <vector>

namespace engine {

struct ShareRequest {
    std::string body;
    std::string filePath;
    std::string link;
    std::string subject;
    std::string mimeType;
    bool showChooser = false;
    std::string chooserTitle;
};

class ShareSheet {
public:
    static void Share(const ShareRequest& request);
    static const std::vector<ShareRequest>& Requests();
    static void ResetForTests();
};

}  // namespace engine
