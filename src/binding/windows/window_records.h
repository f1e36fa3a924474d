#pragma once
// One record for each window the layer wraps, made when it is wrapped and gone with it, and what
// the layer keeps beside them for SDL's video (texture ids, the wheel sum, renderers SDL lost).
// Their owner is the owner of SDL's video (foreign_window.h, TVideoTenant): the records are
// emptied just before SDL's video quits, and nothing the layer keeps for a window outlives it.
// Internal to the layer.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "binding/drawing/dirty_areas.h"
#include "binding/foreign_window.h"
#include "binding/rect.h"
#include "binding/drawing/render_units.h"
#include "binding/drawing/texture_registry.h"
#include "binding/input/wheel_steps.h"

namespace sdl::detail {

using TWindowId = std::uint32_t;  // sdl_13.h's TSdlWindowId

struct TWindowRecord {
  TRenderUnits units;  // its drawing units
  // Its size in pixels as last handed to SDL (window_lifecycle.cpp): SDL may take a size before
  // the window has it.
  struct THandedSize {
    int w = 0;
    int h = 0;
  } handedSize;
  // Its renderer, as made here: SDL forgets it with the window when hosted code destroys the
  // window (SDL_DestroyWindow), and the renderer is left pointing at the window SDL freed.
  SDL_Renderer* renderer = nullptr;
  // What that renderer drew since its last present, when it is a software renderer; other
  // renderers present whole frames.
  std::optional<TDirtyAreas> dirty;
  // The text field hosted code named while the window had the keyboard focus, in its pixels.
  std::optional<TRect> textInputRect;
};

class TWindowRecords final : public window_system::TVideoTenant {
 public:
  TWindowRecords() = default;
  ~TWindowRecords() override;
  TWindowRecords(const TWindowRecords&) = delete;
  TWindowRecords& operator=(const TWindowRecords&) = delete;

  // The window's record, made when it has none: a window wrapped here, or one hosted code made
  // itself and names by id. The caller has found the window.
  TWindowRecord& Of(TWindowId window);
  // Null for a window without one (never wrapped, gone, or SDL's video stopped).
  TWindowRecord* Find(TWindowId window);
  // The window goes: its record with it, no longer selected.
  void Remove(TWindowId window);

  // Renderers of windows hosted code destroyed: kept, never destroyed (SDL freed their windows),
  // one per such window, until the program ends.
  void KeepLost(SDL_Renderer* renderer) { FLost.push_back(renderer); }

  TTextureRegistry& Textures() { return FTextures; }
  // The sum of wheel moves finer than a step: one, as SDL keeps one for its one pointer whichever
  // window the pointer is over.
  TWheelSteps& Wheel() { return FWheel; }

  // Every record and texture id goes while SDL still has the windows and renderers they name; the
  // next texture id stays unused (ids of the video that quit keep naming nothing).
  void BeforeVideoQuits() override;

 private:
  // Each record behind a pointer of its own: the selection (render_selection.h) points at it.
  std::unordered_map<TWindowId, std::unique_ptr<TWindowRecord>> FRecords;
  std::vector<SDL_Renderer*> FLost;
  TTextureRegistry FTextures;
  TWheelSteps FWheel;
};

// The records of SDL's video, handed to its owner at the first use.
TWindowRecords& records();

}  // namespace sdl::detail
