/*
 * Times the loader on small pictures whose files carry huge or very numerous extra chunks. For
 * each case the file is written, loaded five times, judged by the median against one second, and
 * removed before the next is written under the same name, so the folder holds one at a time. A
 * refusal counts as a valid outcome: speed alone decides whether the row passes.
 */
#include "sections/picture_refusal.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

#include "measure.h"
#include "picture/picture_loader.h"
#include "support/hostile_png_files.h"

Section PictureRefusals(const std::string& tempFolder) {
  namespace hostile = testsupport::hostile;
  // Each entry pairs the row's label with a function that writes the file and returns its path.
  // The first one inflates to 998 x 8,388,000 bytes, about 8.4 GB, if a decoder unpacks all of it.
  const std::pair<const char*, std::function<std::string(const std::string&)>> attacks[] = {
      {"998 zTXt chunks of 8,388,000 bytes inflated", [](const std::string& p) { return hostile::ManyCompressedTexts(p, 998, 8388000); }},
      {"one tEXt chunk of 700 MB", [](const std::string& p) { return hostile::OneBigText(p, 700'000'000); }},
      {"one sPLT chunk of 300 MB", [](const std::string& p) { return hostile::OneBigPaletteSuggestion(p, 300'000'000); }},
      {"25 million empty IDAT chunks", [](const std::string& p) { return hostile::ManyEmptyDataChunks(p, 25'000'000); }},
  };
  Section section{"Pictures that attack the decoder through what is not pixels",
                  "Each 1 x 1 picture file, written sparse; the time `LoadPicture` takes to finish with it (median of "
                  "5), loaded or refused.",
                  {{"file", Align::Left}, {"size"}, {"time"}, {"outcome", Align::Left}}};
  for (const auto& [name, write] : attacks) {
    const std::string path = write(tempFolder + "/picture-refusal.png");
    struct stat info {};
    ::stat(path.c_str(), &info);
    std::string outcome;
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      const auto start = std::chrono::steady_clock::now();
      // The picture is released at the end of the round, after the clock was read, so freeing it
      // is not timed.
      const sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str());
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      // Each run overwrites the outcome, so the row shows the last one: the loader's error text
      // when there is no surface.
      outcome = picture.surface ? "drawn" : picture.error;
    }
    const double milliseconds = Median(times);
    // st_size is the file's length, holes included, so a sparse file shows its full size rather
    // than the disk space it takes.
    section.rows.push_back({{name, Fixed(static_cast<double>(info.st_size) / 1e6, 1) + " MB", Fixed(milliseconds, 1) + " ms", outcome},
                            "< 1000 ms",
                            milliseconds < 1000});
    std::remove(path.c_str());
  }
  return section;
}
