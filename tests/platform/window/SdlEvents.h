#pragma once
// The window events the tests synthesise, as SDL would deliver them to one
// window: the left button going down or up, a move with it held (or, with
// `held` false, a move the system reports without it), a wheel turn over a
// point, and a key press. Push them with SDL_PushEvent.
#include <SDL.h>

namespace Zintar::testing::sdl {

inline SDL_Event Button(SDL_Window* window, Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.button.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
}

inline SDL_Event Motion(SDL_Window* window, SDL_Point at, bool held = true) {
    SDL_Event e{};
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.state = held ? SDL_BUTTON_LMASK : 0;
    e.motion.x = at.x;
    e.motion.y = at.y;
    return e;
}

// Notches up (away from the player) when positive.
inline SDL_Event Wheel(SDL_Window* window, float notches, SDL_Point at) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.preciseY = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    return e;
}

inline SDL_Event KeyDown(SDL_Window* window, SDL_Keycode key) {
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
}

// The window manager's close button.
inline SDL_Event Close(SDL_Window* window) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(window);
    return e;
}

}  // namespace Zintar::testing::sdl
