#pragma once
// The parts of a software renderer's target drawn on since its last present, in the window's
// pixels: the one record of what was drawn, and all a present reads. The
// software renderer draws on the window surface, and presenting it whole sends every pixel to
// the X server; presenting only these parts sends what changed. Drawing that touches the whole
// target, a new size or a repaint makes the next present a whole one again.
#include <SDL.h>

#include <vector>

namespace sdl {

class TDirtyAreas {
 public:
  // Records a drawn area; empty areas change nothing. Overlapping or touching areas are merged,
  // and past a few areas they become their bounding box, so a present sends few rectangles.
  void Add(const SDL_Rect& area);
  // Records what a drawing call touched, the one way every drawing path reports it: `area` as the
  // call gave it to SDL, in the renderer's viewport (none: the whole target). SDL draws it offset
  // by the viewport and scaled by the renderer's scale, and so does the layer's own blend onto the
  // window: what is recorded is the window's pixels that may have changed.
  void AddDrawn(SDL_Renderer* renderer, const SDL_Rect* area);
  // The next present sends the whole target.
  void AddWhole() { FWhole = true; }
  bool Whole() const { return FWhole; }
  bool Empty() const { return !FWhole && FAreas.empty(); }

  // Presents what changed on the renderer's window and starts afresh: the areas alone when
  // there are some, clipped to the target, or the whole target. Records what it sent.
  void Present(SDL_Renderer* renderer);
  // What the last present sent, in pixels.
  const std::vector<SDL_Rect>& LastPresented() const { return FPresented; }
  // Shows `areas` of the window (the screen lost them) again as last presented: with nothing drawn
  // since, on a target of the size presented last, the window surface holds exactly that, and
  // those areas of it (at most a quarter of it) are put back without waiting for the X server;
  // otherwise the whole target is presented, as SDL's present does. A put back is no present: LastPresented stays.
  void ShowAgain(SDL_Renderer* renderer, const std::vector<SDL_Rect>& areas);

 private:
  void PresentWhole(SDL_Renderer* renderer, const SDL_Rect& target);

  bool FWhole = true;  // a new renderer's target has never been shown
  std::vector<SDL_Rect> FAreas;
  std::vector<SDL_Rect> FPresented;
  // The target's size at the last present: SDL makes a new window surface for a new size, of
  // which nothing has been shown.
  int FShownWidth = 0, FShownHeight = 0;
};

}  // namespace sdl
