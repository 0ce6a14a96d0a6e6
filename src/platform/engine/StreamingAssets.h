#pragma once
// The folder of files packed with the application and read as they are (the
// shipped database "DB/game.db" among them). The build writes it as
// "StreamingAssets" at the top of the build tree.
#include <filesystem>

namespace engine {

class StreamingAssets {
public:
    static constexpr const char* FolderName = "StreamingAssets";

    // A path set with SetPath; else $ZINTAR_STREAMING_ASSETS_DIR; else the nearest
    // "StreamingAssets" folder beside the running program or above it; else
    // "StreamingAssets" beside the program (which may not exist).
    static std::filesystem::path Path();
    static void SetPath(std::filesystem::path path);
    static void ResetForTests();
};

}  // namespace engine
