#pragma once
// The device screen's size in pixels and its density (dots per inch). There is no window: tests and the
// runner set the size they want.
namespace engine {

class Screen {
public:
    static constexpr int DefaultWidth = 1920;
    static constexpr int DefaultHeight = 1080;
    static constexpr float DefaultDpi = 160.0f;

    static int width();
    static int height();
    // Throws std::invalid_argument unless both are positive.
    static void SetResolution(int width, int height);
    static float dpi();
    // Throws std::invalid_argument unless positive.
    static void SetDpi(float dpi);
    // Back to DefaultWidth x DefaultHeight at DefaultDpi.
    static void ResetForTests();
};

}  // namespace engine
