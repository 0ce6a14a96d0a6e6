#pragma once
// File utilities for files packed with the application.
#include <filesystem>
#include <string>

namespace Zintar {

class AssetUtils {
public:
    // Copies the packed file at `relativePath` (below the streaming-assets folder)
    // to `destinationPath`, replacing what is there. Never throws: a missing source
    // or any failure gives false.
    static bool CopyStreamingAssetsFile(const std::string& relativePath, const std::string& destinationPath);
    // The packed files of this platform need no unpacking.
    static void UnzipAndroidStreamingAsset() {}
};

}  // namespace Zintar
