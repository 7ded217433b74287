// PNG screenshots of the frame buffer: 8-bit indexed colour with the whole 256-entry palette,
// one row per drawn line.
//
// The picture is written to a temporary file first and only then given its snapshot number
// without replacing anything: a screenshot that fails leaves no broken file behind, and an
// existing snapshot (readable or not) is never overwritten.
#include "core/ppu/png.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"

int32_t SnapshotCounter = 0;

static std::string HostPath(const char* path) {
  std::string host(path);
#ifndef _WIN32
  for (char& c : host)
    if (c == '\\') c = '/';
#endif
  return host;
}

#ifdef _WIN32
static bool FileExists(const std::string& hostPath) {
  struct stat st;
  return stat(hostPath.c_str(), &st) == 0;
}
#endif

static void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

static bool WriteChunk(FILE* file, const char* type, const uint8_t* data, uint32_t length) {
  uint8_t head[8];
  PutBe32(head, length);
  std::memcpy(head + 4, type, 4);
  uint32_t crc = CalcCrc32(0, head + 4, 4);
  if (length) crc = CalcCrc32(crc, data, length);
  uint8_t tail[4];
  PutBe32(tail, crc);
  if (std::fwrite(head, 1, 8, file) != 8) return false;
  if (length && std::fwrite(data, 1, length, file) != length) return false;
  return std::fwrite(tail, 1, 4, file) == 4;
}

// Writes the whole PNG; out (outSize bytes) receives the compressed image data.
static bool WritePng(FILE* file, int32_t first, int32_t rows, uint8_t* out, uint32_t outSize) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::fwrite(kSignature, 1, 8, file) != 8) return false;

  uint8_t header[13] = {0};
  PutBe32(header, 256);
  PutBe32(header + 4, uint32_t(rows));
  header[8] = 8;  // bits per index
  header[9] = 3;  // indexed colour; compression, filter and interlace 0
  if (!WriteChunk(file, "IHDR", header, sizeof header)) return false;

  uint8_t palette[768];
  for (int i = 0; i < 256; i++)
    ZELVD_GetPaletteEntry(uint8_t(i), &palette[i * 3], &palette[i * 3 + 1], &palette[i * 3 + 2]);
  if (!WriteChunk(file, "PLTE", palette, sizeof palette)) return false;

  uint32_t rawSize = uint32_t(rows) * 257;
  auto* raw = static_cast<uint8_t*>(std::malloc(rawSize));
  if (!raw) return false;
  for (int32_t k = 0; k < rows; k++) {
    raw[k * 257] = 0;  // filter: none
    std::memcpy(raw + k * 257 + 1, XBuf + (first + k) * 256, 256);
  }
  uLongf packed = outSize;
  int rc = compress(out, &packed, raw, rawSize);
  std::free(raw);
  if (rc != Z_OK) return false;
  if (!WriteChunk(file, "IDAT", out, uint32_t(packed))) return false;
  return WriteChunk(file, "IEND", nullptr, 0);
}

// Gives the finished temporary file the first free number from *number on; *number is left
// at the number used (or tried last). Never replaces an existing file.
static bool PublishSnapshot(const std::string& temporary, int32_t* number) {
  for (; *number <= kLastSnapshotNumber; (*number)++) {
    char* path = MakeFilePath(PATH_SNAPSHOT, *number, "png");
    if (!path) return false;
    std::string target = HostPath(path);
    FreeMemory(path);
#ifdef _WIN32
    // rename() does not replace an existing file here.
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    if (!FileExists(target)) return false;
#else
    // rename() would replace a file: claim the name exclusively first.
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    close(fd);
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(target.c_str());  // only the empty file claimed here
    return false;
#endif
  }
  return false;
}

int32_t SaveScreenshotPng() {
  if (!XBuf) return 0;
  // The drawn-line range comes from the configuration file: only rows of the picture.
  int32_t first =
      CoreSettings.firstLine < 0 ? 0 : (CoreSettings.firstLine > 239 ? 239 : CoreSettings.firstLine);
  int32_t last =
      CoreSettings.lastLine < first ? first : (CoreSettings.lastLine > 239 ? 239 : CoreSettings.lastLine);
  int32_t rows = last + 1 - first;

  uint32_t outSize = uint32_t(rows) * 263 + 12;
  auto* out = static_cast<uint8_t*>(AllocateOrReport(outSize));
  if (!out) return 0;

  int32_t number = SnapshotCounter < 0 ? 0 : SnapshotCounter;
  char* path = nullptr;
  for (; number <= kLastSnapshotNumber; number++) {
    path = MakeFilePath(PATH_SNAPSHOT, number, "png");
    if (!path) break;
    FILE* probe = ZELVD_OpenFile(path, "rb");
    if (!probe) break;
    std::fclose(probe);
    FreeMemory(path);
    path = nullptr;
  }
  SnapshotCounter = number;
  if (!path) {  // every number taken, or no path could be made
    FreeMemory(out);
    return 0;
  }

  char* temporary = nullptr;
  FormatAlloc(&temporary, "%s.tmp", path);
  FreeMemory(path);
  FILE* file = temporary ? ZELVD_OpenFile(temporary, "wb") : nullptr;
  bool ok = file != nullptr;
  if (file) {
    ok = WritePng(file, first, rows, out, outSize);
    if (std::fclose(file) != 0) ok = false;
    std::string host = HostPath(temporary);
    if (ok) ok = PublishSnapshot(host, &number);
    if (!ok) std::remove(host.c_str());
    SnapshotCounter = number;
  }
  FreeMemory(temporary);
  FreeMemory(out);
  return ok ? number + 1 : 0;
}
