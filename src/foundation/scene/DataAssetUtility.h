#pragma once
// Data assets are authored as content files, not created by the running game.
#include <string_view>

namespace Zintar {

class DataAssetUtility {
public:
    // Does nothing.
    template <class T>
    static void CreateAsset(std::string_view fileName) {
        (void)fileName;
    }
};

}  // namespace Zintar
