/*
 * Makes each drawing operation in two ways, through the frame's methods and as direct SDL calls,
 * with the same region and colour for both. The table pairs each operation with its label; a new
 * one needs an entry there and a case in both switches.
 */
#include "operations.h"

#include <SDL.h>

namespace {

const TRect Region{10, 10, 50, 30};
// The fourth member is 0 because opacity is passed separately, as 255, in each call.
constexpr sdl::TSDL_Color Colour{200, 100, 50, 0};

}  // namespace

const std::vector<std::pair<std::string, Op>> Operations{{"FillColor", Op::FillColor}, {"DrawBox", Op::DrawBox},
                                                          {"DrawRect", Op::DrawRect},   {"Clear", Op::Clear},
                                                          {"DrawTexture", Op::DrawTexture}, {"Flip", Op::Flip}};

void FrameCall(const BenchSurface& surface, Op op) {
  TSdlFrame* const frame = surface.frame;
  switch (op) {
    case Op::FillColor: frame->FillColor(Colour, 255); break;
    case Op::DrawBox: frame->DrawBox(Region, Colour, 255); break;
    case Op::DrawRect: frame->DrawRect(Region, Colour, 255); break;
    case Op::Clear: frame->Clear(); break;
    case Op::DrawTexture: frame->DrawTexture(surface.frameTexture); break;
    case Op::Flip: frame->Flip(); break;
  }
}

void RawCall(const BenchSurface& surface, Op op) {
  SDL_Renderer* const r = surface.raw;
  // SDL_Rect's last two members are a width and a height, so this box is 50 by 30 from (10, 10);
  // the lines of DrawRect take the same numbers as end points.
  static const SDL_Rect box{Region.Left, Region.Top, Region.Right, Region.Bottom};
  switch (op) {
    case Op::FillColor:
      // The draw colour is state of the renderer, and Clear leaves it black, so each drawing case
      // sets its own.
      SDL_SetRenderDrawColor(r, Colour.r, Colour.g, Colour.b, 255);
      SDL_RenderFillRect(r, nullptr);
      break;
    case Op::DrawBox:
      SDL_SetRenderDrawColor(r, Colour.r, Colour.g, Colour.b, 255);
      SDL_RenderFillRect(r, &box);
      break;
    case Op::DrawRect:
      SDL_SetRenderDrawColor(r, Colour.r, Colour.g, Colour.b, 255);
      SDL_RenderDrawLine(r, Region.Left, Region.Top, Region.Right, Region.Top);
      SDL_RenderDrawLine(r, Region.Right, Region.Top, Region.Right, Region.Bottom);
      SDL_RenderDrawLine(r, Region.Right, Region.Bottom, Region.Left, Region.Bottom);
      SDL_RenderDrawLine(r, Region.Left, Region.Bottom, Region.Left, Region.Top);
      break;
    case Op::Clear:
      // One Clear is three fills, each presented, so it costs three presents where Flip costs one.
      for (int i = 0; i < 3; ++i) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, nullptr);
        SDL_RenderPresent(r);
      }
      break;
    // Null rectangles stretch the whole texture over the whole target.
    case Op::DrawTexture: SDL_RenderCopy(r, surface.rawTexture, nullptr, nullptr); break;
    case Op::Flip: SDL_RenderPresent(r); break;
  }
}
