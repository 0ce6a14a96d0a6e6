#pragma once
// Capturing the screen into a PNG file under the persistent data folder.
// As on a device, the file is not there when CaptureScreenshot returns: the
// engine writes it at the start of the next frame's Routines phase. A name
// with a folder part or ".." is refused (logged), so a capture never writes
// outside the persistent data folder.
//
// The headless stand-in draws nothing: the file is a valid PNG of the screen's
// size, all black. SuspendWrites() holds every later capture back
// (a device that never writes the file); ResetForTests() drops pending ones.
#include <filesystem>
#include <string>

namespace engine {

class ScreenCapture {
public:
    static void CaptureScreenshot(const std::string& fileName);
    // Captures asked for and not yet written.
    static std::size_t Pending();
    static void SuspendWrites(bool suspended);
    static void ResetForTests();
};

}  // namespace engine
