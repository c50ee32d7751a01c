#pragma once

#include <SDL2/SDL.h>

// Where a US keyboard has the key, without SDL's video (whose keymap it is).
inline SDL_Scancode UsPlace(SDL_Keycode key) {
  if (key & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK);
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a));
  if (key >= SDLK_1 && key <= SDLK_9)
    return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - SDLK_1));
  switch (key) {
    case SDLK_0:
      return SDL_SCANCODE_0;
    case SDLK_SPACE:
      return SDL_SCANCODE_SPACE;
    case SDLK_ESCAPE:
      return SDL_SCANCODE_ESCAPE;
    case SDLK_RETURN:
      return SDL_SCANCODE_RETURN;
    case SDLK_TAB:
      return SDL_SCANCODE_TAB;
    case SDLK_BACKSPACE:
      return SDL_SCANCODE_BACKSPACE;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// A key as a US layout sends it, unless the place the layout's key sits at is given.
inline SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode place = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = place == SDL_SCANCODE_UNKNOWN ? UsPlace(key) : place;
  return event;
}
