/*
 * Times the way of a picture file to the screen, through the frame and through plain SDL calls.
 * The two sides alternate within each repetition, so a slow spell of the machine tends to touch
 * both, and the medians go into one row with a 3 % allowance.
 */
#include "sections/picture_path.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>

#include "comparison.h"
#include "measure.h"
#include "picture/picture_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

Section PicturePath(const BenchSurface& software, const std::string& picture) {
  std::vector<double> frameTimes, rawTimes;
  TSdlFrame* const frame = software.frame;
  SDL_Renderer* const raw = software.raw;
  // An odd number of repetitions gives a median that is one of the measured times.
  for (int repetition = 0; repetition < 11; ++repetition) {
    auto start = Clock::now();
    {
      // The surface is lent to the frame through get() and freed at the end of this block, before
      // the clock is read, just as the other side pays for SDL_FreeSurface.
      const sdl::TOwnedSurface surface(sdl::IMG_Load(picture.c_str()));
      sdl::TSdlTexture texture;
      const int index = frame->AddTexture(surface.get(), texture);
      frame->DrawTexture(frame->Textures()[index]);
      frame->Flip();
      texture.Free();  // the benchmark keeps memory flat; the list keeps only the stale id
    }
    frameTimes.push_back(millisecondsSince(start));
    start = Clock::now();
    {
      SDL_Surface* surface = IMG_Load(picture.c_str());
      SDL_Texture* texture = SDL_CreateTextureFromSurface(raw, surface);
      // Null rectangles copy the whole texture over the whole target.
      SDL_RenderCopy(raw, texture, nullptr, nullptr);
      SDL_RenderPresent(raw);
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(surface);
    }
    rawTimes.push_back(millisecondsSince(start));
  }
  return CompareSection("Picture path (1024 x 1024 PNG: load, add, draw, present)", "TSdlFrame", "raw SDL 2 / SDL_image",
                        {{"load + AddTexture + DrawTexture + Flip", Median(frameTimes), Median(rawTimes), "ms", 1.03}}, "");
}
