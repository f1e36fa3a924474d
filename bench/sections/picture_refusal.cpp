#include "picture_refusal.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

#include "support/hostile_png_files.h"
#include "binding/sdl_image.h"
#include "measure.h"

std::vector<RefusalRow> MeasurePictureRefusals(const std::string& tempFolder) {
  namespace hostile = testsupport::hostile;
  const std::pair<const char*, std::function<std::string(const std::string&)>> attacks[] = {
      {"998 zTXt chunks of 8,388,000 bytes inflated", [](const std::string& p) { return hostile::ManyCompressedTexts(p, 998, 8388000); }},
      {"one tEXt chunk of 700 MB", [](const std::string& p) { return hostile::OneBigText(p, 700'000'000); }},
      {"one sPLT chunk of 300 MB", [](const std::string& p) { return hostile::OneBigPaletteSuggestion(p, 300'000'000); }},
      {"25 million empty IDAT chunks", [](const std::string& p) { return hostile::ManyEmptyDataChunks(p, 25'000'000); }},
  };
  std::vector<RefusalRow> rows;
  for (const auto& [name, write] : attacks) {
    const std::string path = write(tempFolder + "/picture-refusal.png");
    struct stat info {};
    ::stat(path.c_str(), &info);
    RefusalRow row{name, static_cast<std::uint64_t>(info.st_size)};
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
      const auto start = std::chrono::steady_clock::now();
      const sdl::TLoadedPicture picture = sdl::LoadPicture(path.c_str());
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      row.outcome = picture.surface ? "drawn" : picture.error;
    }
    row.milliseconds = Median(times);
    rows.push_back(std::move(row));
    std::remove(path.c_str());
  }
  return rows;
}
