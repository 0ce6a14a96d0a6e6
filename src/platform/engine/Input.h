#pragma once
// Scriptable input: the touches and the mouse as a frame sees them. Tests
// (and a future window) set what the next frame sees; the frame's code reads it.
//
// Timing: a change made between frames belongs to the next frame (and reads
// as such until then); one made during a frame belongs to that frame.
// Touches are set for one frame: in later frames, until set again, a touch
// that had ended or was cancelled is gone and the others are stationary.
// The touches are a view of storage the input keeps (reading allocates
// nothing once it has held that many): it holds until the next call to Input.
// A mouse button reads "down" (or "up") only in the frame of its change;
// a key press reads "down" only in the frame it belongs to.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys a device has: Escape is the back button.
enum class KeyCode { Escape };

struct Touch {
    int fingerId = 0;
    Vector2 position;  // screen pixels
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touchCount();
    static std::span<const Touch> touches();
    // Throws std::out_of_range outside [0, touchCount).
    static Touch GetTouch(int index);

    // Held in this frame.
    static bool GetMouseButton(int button);
    // Pressed, respectively released, in this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels; z is 0.
    static Vector3 mousePosition();

    // Pressed in this frame.
    static bool GetKeyDown(KeyCode key);

    // --- scripting ---
    // One press of the key.
    static void PressKey(KeyCode key);
    static void SetTouches(std::vector<Touch> touches);
    // Buttons 0 (left), 1 (right), 2 (middle); others throw std::out_of_range.
    static void SetMouseButton(int button, bool pressed);
    static void SetMousePosition(Vector3 position);

    // No touches, no buttons held, no key pressed, the mouse at (0, 0).
    static void ResetForTests();
};

}  // namespace engine
