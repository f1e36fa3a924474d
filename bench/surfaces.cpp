/*
 * Builds one form with a software and an OpenGL frame side by side, and gives each the same
 * picture as a frame texture and as a raw SDL texture. The order matters: the form is shown and
 * both frames become available before their renderers are looked up and textures made.
 */
#include "surfaces.h"

#include <SDL.h>

#include <memory>
#include <stdexcept>

#include "message_loop.h"
#include "picture/picture_loader.h"

BenchSurfaces::BenchSurfaces(const std::string& picture) {
  FForm.resize(420, 300);
  FSurfaces[0].renderer = "software";
  FSurfaces[1].renderer = "opengl";
  int x = 0;
  for (BenchSurface& surface : FSurfaces) {
    surface.frame = new TSdlFrame(&FForm);
    surface.frame->SetRendererType(surface.renderer == "software" ? TSdlFrame::rtSoftware : TSdlFrame::rtOpenGL);
    // Each frame is 192 wide and starts 200 after the last, so they sit at 0 and 200 without
    // overlapping.
    surface.frame->setGeometry(x, 0, 192, 248);
    x += 200;
  }
  FForm.show();
  if (!msgloop::WaitUntil([&] { return FSurfaces[0].frame->Available() && FSurfaces[1].frame->Available(); },
                          std::chrono::seconds(10)))
    throw std::runtime_error("the frames' renderers were not created");
  const sdl::TOwnedSurface loaded(sdl::IMG_Load(picture.c_str()));
  for (BenchSurface& surface : FSurfaces) {
    TSdlFrame* const frame = surface.frame;
    surface.raw = SDL_GetRenderer(SDL_GetWindowFromID(frame->SdlWindow()));
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> scaled(
        SDL_CreateRGBSurfaceWithFormat(0, frame->width(), frame->height(), 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    // Scaling happens once here, so a texture drawn over the whole frame later needs no scaling.
    SDL_BlitScaled(loaded.get(), nullptr, scaled.get(), nullptr);
    frame->AddTexture(scaled.get(), surface.frameTexture);
    surface.rawTexture = SDL_CreateTextureFromSurface(surface.raw, scaled.get());
  }
}
