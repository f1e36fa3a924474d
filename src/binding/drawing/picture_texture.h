#pragma once
// A texture made of a surface the layer takes over, so that a large picture is held once: the
// software renderer keeps the surface itself as the texture's pixels (drawn by surface_copy.h
// as SDL draws its own textures), other renderers get an SDL texture uploaded in bands, each
// band's memory given back to the system as soon as the texture holds it.
#include <SDL.h>

#include "binding/owned_surface.h"

namespace sdl {

// What the layer keeps for such a texture: the surface, or an SDL texture.
struct TTakenPicture {
  SDL_Texture* texture = nullptr;
  TOwnedSurface pixels;
};

// Takes `surface` for a texture of `renderer`. The surface is kept when the renderer is a software
// one and the surface is what the picture loader makes (ARGB8888 or RGB888, owning its pixels,
// without colour key or modulation) and textures are scaled by the nearest pixel; any other surface
// is made into an SDL texture as SDL_CreateTextureFromSurface makes it, and freed. False, with
// SDL's error set and the surface freed, when SDL refuses.
bool TakePicture(SDL_Renderer* renderer, TOwnedSurface surface, TTakenPicture& taken);

}  // namespace sdl
