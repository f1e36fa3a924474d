#pragma once
// PNG files of any declared size, written by the tests without holding the picture: one colour
// throughout, or a header that declares more rows than the data holds; and animations.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PngSpec {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint8_t bitDepth = 1;
  std::uint8_t colourType = 0;  // 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA
  bool interlaced = false;
  std::optional<std::uint64_t> rowsWritten;  // fewer rows of data than declared
  std::uint8_t fill = 0xff;     // every pixel byte (palette pictures use entry 0, white)
};

// A number as PNG writes it (big-endian, 4 bytes), and a whole chunk: length, type, data, CRC.
inline std::string PngBe32(std::uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
inline std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  return PngBe32(static_cast<std::uint32_t>(data.size())) + body +
         PngBe32(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

inline std::string WritePng(const std::string& path, const PngSpec& picture) {
  std::ofstream out(path, std::ios::binary);
  const auto be32 = PngBe32;
  const auto chunk = [&](const std::string& type, const std::string& data) { out << PngChunk(type, data); };
  out << "\x89PNG\r\n\x1a\n";
  chunk("IHDR", be32(picture.width) + be32(picture.height) +
                    std::string{static_cast<char>(picture.bitDepth), static_cast<char>(picture.colourType), 0, 0,
                                static_cast<char>(picture.interlaced ? 1 : 0)});
  const std::uint8_t fill = picture.colourType == 3 ? 0 : picture.fill;
  if (picture.colourType == 3) chunk("PLTE", std::string(3, '\xff'));
  const int channels[] = {1, 0, 3, 1, 2, 0, 4};
  const std::uint64_t bitsPerPixel = std::uint64_t{picture.bitDepth} * static_cast<unsigned>(channels[picture.colourType]);

  // The rows of the image data: one sequence, or seven passes of a part of the pixels each.
  struct Pass {
    std::uint64_t rows, rowBytes;
  };
  std::vector<Pass> passes;
  const auto rowBytes = [&](std::uint64_t pixels) { return pixels ? 1 + (pixels * bitsPerPixel + 7) / 8 : 0; };
  if (picture.interlaced) {
    const int x0[] = {0, 4, 0, 2, 0, 1, 0}, dx[] = {8, 8, 4, 4, 2, 2, 1}, y0[] = {0, 0, 4, 0, 2, 0, 1},
              dy[] = {8, 8, 8, 4, 4, 2, 2};
    for (int p = 0; p < 7; ++p) {
      const std::uint64_t w = picture.width > static_cast<unsigned>(x0[p]) ? (picture.width - x0[p] + dx[p] - 1) / dx[p] : 0;
      const std::uint64_t h = picture.height > static_cast<unsigned>(y0[p]) ? (picture.height - y0[p] + dy[p] - 1) / dy[p] : 0;
      if (w && h) passes.push_back({h, rowBytes(w)});
    }
  } else {
    passes.push_back({picture.height, rowBytes(picture.width)});
  }

  z_stream z{};
  deflateInit(&z, 9);
  std::string compressed;
  std::vector<unsigned char> buffer(1 << 16);
  // Feeds `bytes` (none at the end) to the compressor and keeps what it gives back.
  const auto compress = [&](std::string* bytes, int flush) {
    z.next_in = bytes ? reinterpret_cast<Bytef*>(bytes->data()) : nullptr;
    z.avail_in = bytes ? static_cast<uInt>(bytes->size()) : 0;
    do {
      z.next_out = buffer.data();
      z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&z, flush);
      compressed.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
    } while (z.avail_out == 0);
  };
  std::uint64_t budget = picture.rowsWritten.value_or(UINT64_MAX);
  for (const Pass& pass : passes) {
    std::string row(pass.rowBytes, static_cast<char>(fill));
    row[0] = 0;  // no filter
    for (std::uint64_t y = 0; y < pass.rows && budget > 0; ++y, --budget) compress(&row, Z_NO_FLUSH);
  }
  compress(nullptr, Z_FINISH);
  deflateEnd(&z);
  chunk("IDAT", compressed);
  chunk("IEND", "");
  return path;
}

// An animated PNG of `frames` frames of `width` x `height` in truecolour, as animation writers
// make them: acTL, then the first frame's fcTL and its pixels in IDAT (the default picture, in
// `first`), then an fcTL and an fdAT for each further frame (in `others`).
inline std::string WriteAnimatedPng(const std::string& path, int frames, std::uint32_t width, std::uint32_t height,
                                    std::uint32_t first, std::uint32_t others) {
  const auto be32 = PngBe32;
  const auto chunk = PngChunk;
  const auto pixels = [&](std::uint32_t rgb) {
    std::string rows;
    for (std::uint32_t y = 0; y < height; ++y) {
      rows += '\0';  // no filter
      for (std::uint32_t x = 0; x < width; ++x)
        rows += std::string{static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
    packed.resize(size);
    return packed;
  };
  std::uint32_t sequence = 0;
  const auto frameControl = [&] {  // the whole area, 1/10 s, no disposal, no blending
    return chunk("fcTL", be32(sequence++) + be32(width) + be32(height) + be32(0) + be32(0) + std::string{0, 1, 0, 10, 0, 0});
  };
  std::ofstream out(path, std::ios::binary);
  out << "\x89PNG\r\n\x1a\n" << chunk("IHDR", be32(width) + be32(height) + std::string{8, 2, 0, 0, 0})
      << chunk("acTL", be32(static_cast<std::uint32_t>(frames)) + be32(0)) << frameControl() << chunk("IDAT", pixels(first));
  const std::string other = pixels(others);
  for (int frame = 1; frame < frames; ++frame) {
    out << frameControl();
    out << chunk("fdAT", be32(sequence++) + other);
  }
  out << chunk("IEND", "");
  return path;
}

// A picture of 8-bit RGB (colour type 2) or gray with alpha (4) whose left half is one pixel value
// and right half another (`left`, `right`: the pixel's bytes, 3 or 2 of them).
inline std::string WriteTwoHalvesPng(const std::string& path, std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
                                     const std::string& left, const std::string& right) {
  const auto be32 = PngBe32;
  const auto chunk = PngChunk;
  std::string row(1, '\0');  // no filter
  for (std::uint32_t x = 0; x < width; ++x) row += x < width / 2 ? left : right;
  std::string rows;
  for (std::uint32_t y = 0; y < height; ++y) rows += row;
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()), 9);
  packed.resize(size);
  std::ofstream out(path, std::ios::binary);
  out << "\x89PNG\r\n\x1a\n" << chunk("IHDR", be32(width) + be32(height) + std::string{8, static_cast<char>(colourType), 0, 0, 0})
      << chunk("IDAT", packed) << chunk("IEND", "");
  return path;
}

}  // namespace testsupport
