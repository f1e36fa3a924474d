#pragma once
// PNG files of one 1 x 1 gray pixel that attack the decoder through what is not pixels: many
// compressed text chunks, one huge text or palette-suggestion chunk, millions of empty image
// data chunks. Huge chunks of zeros are written as holes, so that a file of hundreds of
// megabytes takes no time and no disk; every checksum is right.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport::hostile {

inline std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline std::uint32_t Crc(const std::string& bytes, std::uint32_t crc = 0) {
  return static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

inline std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(Crc(type + data));
}

// Writes a chunk of `prefix`, then `zeros` zero bytes left as a hole in the file.
inline void SparseChunk(std::ofstream& out, const std::string& type, const std::string& prefix, std::uint64_t zeros) {
  out << Be32(static_cast<std::uint32_t>(prefix.size() + zeros)) << type << prefix;
  std::uint32_t crc = Crc(type + prefix);
  const std::vector<Bytef> block(1 << 20, 0);
  const auto blockCrc = static_cast<std::uint32_t>(crc32(0, block.data(), static_cast<uInt>(block.size())));
  std::uint64_t left = zeros;
  for (; left >= block.size(); left -= block.size()) crc = static_cast<std::uint32_t>(crc32_combine(crc, blockCrc, static_cast<z_off_t>(block.size())));
  crc = static_cast<std::uint32_t>(crc32(crc, block.data(), static_cast<uInt>(left)));
  out.seekp(static_cast<std::streamoff>(zeros), std::ios::cur);
  out << Be32(crc);
}

// Writes the picture with `middle` between its header and its image data.
class PictureFile {
 public:
  explicit PictureFile(const std::string& path) : FPath(path), FOut(path, std::ios::binary) {
    FOut << "\x89PNG\r\n\x1a\n" << Chunk("IHDR", Be32(1) + Be32(1) + std::string{8, 0, 0, 0, 0});
  }
  std::ofstream& Out() { return FOut; }
  // A chunk of `prefix`, then `zeros` zero bytes left as a hole in the file.
  void SparseChunk(const std::string& type, const std::string& prefix, std::uint64_t zeros) {
    hostile::SparseChunk(FOut, type, prefix, zeros);
  }
  std::string Finish() {
    std::string row{0, 0};  // filter byte, black pixel
    uLongf size = compressBound(2);
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(row.data()), 2);
    packed.resize(size);
    FOut << Chunk("IDAT", packed) << Chunk("IEND", "");
    FOut.close();
    return FPath;
  }

 private:
  std::string FPath;
  std::ofstream FOut;
};

// `count` zTXt chunks, each inflating to `inflated` zero bytes.
inline std::string ManyCompressedTexts(const std::string& path, int count, std::uint32_t inflated) {
  const std::vector<Bytef> zeros(inflated, 0);
  uLongf size = compressBound(inflated);
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, zeros.data(), inflated, 9);
  packed.resize(size);
  const std::string chunk = Chunk("zTXt", std::string("Comment\0\0", 9) + packed);
  PictureFile file(path);
  for (int i = 0; i < count; ++i) file.Out() << chunk;
  return file.Finish();
}

// One tEXt chunk of `bytes`.
inline std::string OneBigText(const std::string& path, std::uint64_t bytes) {
  PictureFile file(path);
  file.SparseChunk("tEXt", std::string("Comment\0", 8), bytes - 8);
  return file.Finish();
}

// One sPLT chunk of `bytes`: a name, 8-bit samples, then entries of six bytes.
inline std::string OneBigPaletteSuggestion(const std::string& path, std::uint64_t bytes) {
  PictureFile file(path);
  const std::uint64_t entries = (bytes - 3) / 6;
  file.SparseChunk("sPLT", std::string("p\0\x08", 3), entries * 6);
  return file.Finish();
}

// `count` empty IDAT chunks before the real one.
inline std::string ManyEmptyDataChunks(const std::string& path, std::uint64_t count) {
  const std::string empty = Chunk("IDAT", "");
  std::string block;
  for (int i = 0; i < 65536; ++i) block += empty;
  PictureFile file(path);
  std::uint64_t left = count;
  for (; left >= 65536; left -= 65536) file.Out().write(block.data(), static_cast<std::streamsize>(block.size()));
  file.Out().write(block.data(), static_cast<std::streamsize>(left * empty.size()));
  return file.Finish();
}

}  // namespace testsupport::hostile
