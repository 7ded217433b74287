// PNG output for romrun.
#include "png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

#include "core/machine/driver.h"

namespace {

// Builds a PNG in memory and writes it in one go. Palette indices are turned into RGB rows through
// the driver's palette, compressed as one zlib stream and wrapped in length-prefixed chunks, so a
// compression failure leaves no file behind.
void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(out, uint32_t(data.size()));
  // The checksum covers the type and the data but not the length, so its start is marked after the
  // length is written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, uInt(out.size() - start));
  PutBe32(out, uint32_t(crc));
}

}  // namespace

bool WriteFramePng(const std::string& path, const uint8_t* frame, int width, int height) {
  std::vector<uint8_t> raw;
  // Each row has one filter byte before its pixels: 256 x 240 takes 240 * 769 = 184560 bytes.
  raw.reserve(size_t(height) * (1 + size_t(width) * 3));
  for (int y = 0; y < height; y++) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; x++) {
      uint8_t r = 0, g = 0, b = 0;
      ZELVD_GetPaletteEntry(frame[y * width + x], &r, &g, &b);
      raw.push_back(r);
      raw.push_back(g);
      raw.push_back(b);
    }
  }
  // Worst-case size going in; compress2 replaces it with the real one.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBe32(header, uint32_t(width));
  PutBe32(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // Closing flushes buffered bytes and can fail too, so it counts towards the result.
  ok = (std::fclose(out) == 0) && ok;
  return ok;
}
