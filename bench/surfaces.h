#pragma once
// The shown form the per-call sections measure on: one frame per renderer type, each with the
// raw SDL 2 renderer behind it and a frame-sized texture on both sides.
#include <QWidget>

#include <array>
#include <string>

#include "frame/sdl_frame.h"

struct SDL_Renderer;
struct SDL_Texture;

struct BenchSurface {
  std::string renderer;  // the render driver's name, as benchmark names use it
  TSdlFrame* frame = nullptr;
  SDL_Renderer* raw = nullptr;
  sdl::TSdlTexture frameTexture;
  SDL_Texture* rawTexture = nullptr;
};

class BenchSurfaces {
 public:
  // Shows the form and waits for both renderers; `picture` is scaled to each frame's size.
  // Throws std::runtime_error when a renderer cannot be made.
  explicit BenchSurfaces(const std::string& picture);
  BenchSurface& Software() { return FSurfaces[0]; }
  std::array<BenchSurface, 2>& All() { return FSurfaces; }

 private:
  QWidget FForm;
  std::array<BenchSurface, 2> FSurfaces;
};
