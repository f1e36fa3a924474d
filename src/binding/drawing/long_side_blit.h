#pragma once
// SDL's scaled blit for a source with a side over 65535 pixels, which SDL_BlitScaled refuses
// ("Size too large for scaling."): a decoded picture may be up to 2^24 pixels on a side.
#include <SDL.h>

namespace sdl {

// The longest side SDL_BlitScaled scales from or to.
inline constexpr int LongestScaledSide = 65535;

// SDL_BlitScaled of the `from` part of `source` onto `target` at `to` (clipped as SDL clips it),
// for sources of any size: a long side is first reduced to the size it is drawn at by taking the
// nearest pixel, as SDL's own scaling takes it, into a copy of the source's format and blend mode,
// which SDL then blits. 0, or -1 with SDL's error.
int BlitScaledAnySize(SDL_Surface* source, const SDL_Rect& from, SDL_Surface* target, SDL_Rect* to);

}  // namespace sdl
