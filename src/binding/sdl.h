#pragma once
// SDL core: sub-system start, stop and query, and the last error text. The video sub-system, once
// started here, is stopped at the program's end (foreign_window.h, StopVideo) unless stopped here
// before.
#include <cstdint>

namespace sdl {

// The video sub-system flag (SDL 2 uses the same value as the older generation).
inline constexpr std::uint32_t SDL_VIDEO_SUBSYSTEM = 0x20;

std::uint32_t SDL_WasInit(std::uint32_t flags);
int SDL_InitSubSystem(std::uint32_t flags);
void SDL_QuitSubSystem(std::uint32_t flags);
const char* SDL_GetError();

}  // namespace sdl
