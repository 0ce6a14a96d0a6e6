#pragma once
// The device screen's size in pixels. There is no window: tests and the
// runner set the size they want.
namespace engine {

class Screen {
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;

    static int width();
    static int height();
    // Throws std::invalid_argument unless both are positive.
    static void SetResolution(int width, int height);
    // Back to DefaultWidth x DefaultHeight.
    static void ResetForTests();
};

}  // namespace engine
