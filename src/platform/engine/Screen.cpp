/*
 * Holds one process-wide screen size and density that the setters change and the getters read
 * back, starting from the defaults in the header.
 */
#include "platform/engine/Screen.h"

#include <stdexcept>

namespace engine {

namespace {

struct ScreenState {
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    float dpi = Screen::DefaultDpi;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    // Checked before either field is written, so a refused size leaves the old one whole.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Screen::SetResolution: the size must be positive");
    State().width = width;
    State().height = height;
}

float Screen::dpi() {
    return State().dpi;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(dpi > 0)) throw std::invalid_argument("Screen::SetDpi: the density must be positive");
    State().dpi = dpi;
}

void Screen::ResetForTests() {
    State() = {};
}

}  // namespace engine
