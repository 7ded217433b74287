// Game file layer: plain, gzip and zip streams, memory images and IPS patches. Every file is
// opened through ZELVD_OpenFile, zip archives included (through minizip's file functions).
#include "core/cartridge/game_stream.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define DupDescriptor _dup
#define SeekDescriptor _lseek
#define CloseDescriptor _close
#define FileDescriptor _fileno
#else
#include <unistd.h>
#define DupDescriptor dup
#define SeekDescriptor lseek
#define CloseDescriptor close
#define FileDescriptor fileno
#endif

#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"

// minizip's file functions over ZELVD_OpenFile, so the archive is opened like every other
// file of the core.
static voidpf ZCALLBACK ZipOpen(voidpf, const char* filename, int mode) {
  if (!filename) return nullptr;
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return ZELVD_OpenFile(filename, "rb");
}
static uLong ZCALLBACK ZipRead(voidpf, voidpf stream, void* buf, uLong size) {
  return static_cast<uLong>(std::fread(buf, 1, size, static_cast<FILE*>(stream)));
}
static uLong ZCALLBACK ZipWrite(voidpf, voidpf, const void*, uLong) { return 0; }
static long ZCALLBACK ZipTell(voidpf, voidpf stream) { return std::ftell(static_cast<FILE*>(stream)); }
static long ZCALLBACK ZipSeek(voidpf, voidpf stream, uLong offset, int origin) {
  int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
               : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                  : SEEK_SET;
  return std::fseek(static_cast<FILE*>(stream), static_cast<long>(offset), whence) == 0 ? 0 : -1;
}
static int ZCALLBACK ZipClose(voidpf, voidpf stream) { return std::fclose(static_cast<FILE*>(stream)); }
static int ZCALLBACK ZipError(voidpf, voidpf stream) { return std::ferror(static_cast<FILE*>(stream)); }

static unzFile OpenZipArchive(const char* path) {
  zlib_filefunc_def functions = {ZipOpen, ZipRead, ZipWrite, ZipTell, ZipSeek, ZipClose, ZipError, nullptr};
  return unzOpen2(path, &functions);
}

static bool EndsWithNoCase(const char* name, size_t nameLength, const char* tail, size_t tailLength) {
  if (nameLength < tailLength) return false;
  const char* p = name + nameLength - tailLength;
  for (size_t i = 0; i < tailLength; i++) {
    unsigned char a = static_cast<unsigned char>(p[i]), b = static_cast<unsigned char>(tail[i]);
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// A member is a game by its name: the caller's extension (or, without one, any game
// extension) in the last four characters, or ".unif" in the last five.
static bool IsGameMember(const char* name, const char* extension) {
  static const char* const kGameExtensions[] = {".nes", ".fds", ".nsf", ".unf", ".nez"};
  size_t length = std::strlen(name);
  if (length > 3) {
    if (extension) {
      if (std::strlen(extension) == 4 && EndsWithNoCase(name, length, extension, 4)) return true;
    } else {
      for (const char* e : kGameExtensions)
        if (EndsWithNoCase(name, length, e, 4)) return true;
    }
  }
  return length > 4 && EndsWithNoCase(name, length, ".unif", 5);
}

// Opens the chosen member of an open archive; closes the archive on failure.
static bool SelectZipMember(unzFile zip, const char* extension) {
  if (unzGoToFirstFile(zip) != UNZ_OK) {
    unzClose(zip);
    return false;
  }
  bool found = false;
  do {
    char name[512];
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
      continue;
    name[sizeof name - 1] = '\0';
    if (IsGameMember(name, extension)) {
      found = true;
      break;
    }
  } while (unzGoToNextFile(zip) == UNZ_OK);
  if ((!found && unzGoToFirstFile(zip) != UNZ_OK) || unzOpenCurrentFile(zip) != UNZ_OK) {
    unzClose(zip);
    return false;
  }
  return true;
}

// A game image may happen to hold a zip directory (a small zip inside CHR data is enough for
// unzOpen, which scans the file's tail): a file that begins with a game signature is that game.
static bool BeginsWithGameSignature(const char* path) {
  static const char* const kSignatures[] = {"NES\x1A", "UNIF", "FDS\x1A", "NESM\x1A"};
  FILE* file = ZELVD_OpenFile(path, "rb");
  if (!file) return false;
  char head[5];
  size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  for (const char* signature : kSignatures) {
    size_t length = std::strlen(signature);
    if (got >= length && std::memcmp(head, signature, length) == 0) return true;
  }
  return false;
}

static void CloseIps(FILE* ips) {
  if (ips) std::fclose(ips);
}

// Makes `stream` read `handle`; with a patch, the contents are first read into memory (which
// closes the handle) and patched there. Frees the stream and the patch file on failure.
static GameStream* FinishStream(GameStream* stream, FILE* ips, void* handle, int32_t type,
                                int32_t imageSource) {
  stream->handle = handle;
  stream->type = type;
  if (!ips) return stream;
  MemoryImage* image = MakeMemoryImage(handle, imageSource);
  if (!image) {
    CloseIps(ips);
    FreeMemory(stream);
    return nullptr;
  }
  stream->handle = image;
  stream->type = STREAM_PATCHED_MEMORY;
  ApplyIpsPatch(ips, image);
  return stream;
}

GameStream* OpenGameStream(const char* path, const char* ipsPath, const char* mode,
                           const char* extension) {
  FILE* ips = nullptr;
  if (std::strchr(mode, 'r') && ipsPath) ips = ZELVD_OpenFile(ipsPath, "rb");  // none: no patch
  GameStream* stream = static_cast<GameStream*>(AllocateOrReport(sizeof(GameStream)));
  if (!stream) {
    CloseIps(ips);
    return nullptr;
  }

  unzFile zip = BeginsWithGameSignature(path) ? nullptr : OpenZipArchive(path);
  if (zip) {
    MemoryImage* image = nullptr;
    if (SelectZipMember(zip, extension)) image = MakeMemoryImage(zip, IMAGE_SOURCE_ZIP);
    if (!image) {
      CloseIps(ips);
      FreeMemory(stream);
      return nullptr;
    }
    stream->handle = image;
    stream->type = STREAM_ZIP_MEMORY;
    if (ips) ApplyIpsPatch(ips, image);
    return stream;
  }

  // Gzip by its magic and method bytes; zlib reads a duplicate of the descriptor so the
  // file still goes through ZELVD_OpenFile.
  if (FILE* file = ZELVD_OpenFile(path, "rb")) {
    uint8_t magic[3];
    bool isGzip = std::fread(magic, 1, 3, file) == 3 && magic[0] == 0x1F && magic[1] == 0x8B &&
                  magic[2] == 0x08;
    int fd = isGzip ? DupDescriptor(FileDescriptor(file)) : -1;
    std::fclose(file);
    if (fd >= 0) {
      SeekDescriptor(fd, 0, SEEK_SET);
      gzFile gz = gzdopen(fd, mode);
      if (gz) return FinishStream(stream, ips, gz, STREAM_GZIP, IMAGE_SOURCE_GZIP);
      CloseDescriptor(fd);
    }
  }

  FILE* file = ZELVD_OpenFile(path, mode);
  if (!file) {
    CloseIps(ips);
    FreeMemory(stream);
    return nullptr;
  }
  std::fseek(file, 0, SEEK_SET);
  return FinishStream(stream, ips, file, STREAM_FILE, IMAGE_SOURCE_FILE);
}

void ReportGameImageTooLarge() {
  PrintError("The game image is too large: more than %u bytes, larger than any game.", kMaxGameImageSize);
}

// Inflates from the current position in blocks and counts the bytes, stopping at limit.
static uint32_t CountGzipBytes(gzFile gz, uint32_t limit) {
  static uint8_t block[65536];
  uint32_t count = 0;
  while (count < limit) {
    uint32_t want = limit - count < sizeof block ? limit - count : uint32_t(sizeof block);
    int got = gzread(gz, block, want);
    if (got <= 0) break;
    count += static_cast<uint32_t>(got);
  }
  return count;
}

uint32_t ReadGameStream(void* destination, uint32_t itemSize, uint32_t itemCount,
                        GameStream* stream) {
  if (!stream || itemSize == 0 || itemCount == 0) return 0;
  uint64_t wanted = static_cast<uint64_t>(itemSize) * itemCount;
  if (stream->type == STREAM_FILE)
    return static_cast<uint32_t>(std::fread(destination, itemSize, itemCount, static_cast<FILE*>(stream->handle)));
  if (stream->type == STREAM_GZIP) {
    // Whole items, like the other kinds; gzread takes at most INT_MAX bytes per call.
    if (wanted > 0x7FFFFFFF) wanted = 0x7FFFFFFF / itemSize * itemSize;
    int got = gzread(static_cast<gzFile>(stream->handle), destination, static_cast<unsigned>(wanted));
    return got > 0 ? static_cast<uint32_t>(got) / itemSize : 0;
  }
  MemoryImage* image = static_cast<MemoryImage*>(stream->handle);
  if (image->position >= image->size) return 0;
  uint32_t remaining = image->size - image->position;
  if (wanted > remaining) {
    std::memcpy(destination, image->data + image->position, remaining);
    image->position = image->size;
    return remaining / itemSize;
  }
  std::memcpy(destination, image->data + image->position, static_cast<size_t>(wanted));
  image->position += static_cast<uint32_t>(wanted);
  return itemCount;
}

int32_t ReadGameStream32(uint32_t* out, GameStream* stream) {
  uint8_t bytes[4];
  if (ReadGameStream(bytes, 1, 4, stream) != 4) return 0;
  *out = LoadLe32(bytes);
  return 1;
}

int32_t GetcGameStream(GameStream* stream) {
  if (!stream) return -1;
  if (stream->type == STREAM_FILE) {
    int c = std::fgetc(static_cast<FILE*>(stream->handle));
    return c == EOF ? -1 : c;
  }
  if (stream->type == STREAM_GZIP) {
    int c = gzgetc(static_cast<gzFile>(stream->handle));
    return c < 0 ? -1 : c;
  }
  MemoryImage* image = static_cast<MemoryImage*>(stream->handle);
  if (image->position >= image->size) return -1;
  return image->data[image->position++];
}

int32_t SeekGameStream(GameStream* stream, int32_t offset, int32_t whence) {
  if (!stream) return -1;
  if (stream->type == STREAM_FILE)
    return std::fseek(static_cast<FILE*>(stream->handle), offset, whence) == 0 ? 0 : -1;
  if (stream->type == STREAM_GZIP) {
    // Position 0 is a success: every loader after the first seeks back to the start.
    z_off_t at = gzseek(static_cast<gzFile>(stream->handle), offset, whence);
    return at >= 0 ? 0 : -1;
  }
  MemoryImage* image = static_cast<MemoryImage*>(stream->handle);
  if (whence == SEEK_SET) {
    if (offset < 0 || static_cast<uint32_t>(offset) >= image->size) return -1;
    image->position = static_cast<uint32_t>(offset);
  } else if (whence == SEEK_CUR) {
    int64_t at = static_cast<int64_t>(image->position) + offset;
    if (at < 0 || at > static_cast<int64_t>(image->size)) return -1;
    image->position = static_cast<uint32_t>(at);
  }
  return 0;
}

uint32_t GameStreamSize(GameStream* stream) {
  if (!stream) return 0;
  if (stream->type == STREAM_FILE) {
    FILE* file = static_cast<FILE*>(stream->handle);
    long at = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return size > 0 ? static_cast<uint32_t>(size) : 0;
  }
  if (stream->type == STREAM_GZIP) {
    gzFile gz = static_cast<gzFile>(stream->handle);
    z_off_t at = gztell(gz);
    gzrewind(gz);
    uint32_t size = CountGzipBytes(gz, kMaxGameImageSize + 1);
    gzseek(gz, at, SEEK_SET);
    return size;
  }
  return static_cast<MemoryImage*>(stream->handle)->size;
}

int32_t CloseGameStream(GameStream* stream) {
  if (!stream) return 1;
  if (stream->type == STREAM_FILE) {
    std::fclose(static_cast<FILE*>(stream->handle));
  } else if (stream->type == STREAM_GZIP) {
    gzclose(static_cast<gzFile>(stream->handle));
  } else {
    MemoryImage* image = static_cast<MemoryImage*>(stream->handle);
    FreeMemory(image->data);
    FreeMemory(image);
  }
  FreeMemory(stream);
  return 1;
}

// Reads a source whole; the image's size is the byte count actually read.
MemoryImage* MakeMemoryImage(void* source, int32_t sourceType) {
  MemoryImage* image = static_cast<MemoryImage*>(AllocateOrReport(sizeof(MemoryImage)));
  uint32_t expected = 0;
  bool sized = false, tooLarge = false;
  if (image) {
    image->data = nullptr;
    image->size = image->position = 0;
    if (sourceType == IMAGE_SOURCE_FILE) {
      FILE* file = static_cast<FILE*>(source);
      long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
      sized = end >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
      expected = sized ? static_cast<uint32_t>(end) : 0;
      if (sized && uint64_t(end) > kMaxGameImageSize) sized = false, tooLarge = true;
    } else if (sourceType == IMAGE_SOURCE_GZIP) {
      gzFile gz = static_cast<gzFile>(source);
      expected = CountGzipBytes(gz, kMaxGameImageSize + 1);
      tooLarge = expected > kMaxGameImageSize;
      sized = !tooLarge && gzseek(gz, 0, SEEK_SET) == 0;
    } else if (sourceType == IMAGE_SOURCE_ZIP) {
      // The member's own claim is believed only up to the limit; the reads below never go
      // past it, whatever the member really holds.
      unz_file_info info;
      sized = unzGetCurrentFileInfo(static_cast<unzFile>(source), &info, nullptr, 0, nullptr, 0,
                                    nullptr, 0) == UNZ_OK;
      if (sized && info.uncompressed_size > kMaxGameImageSize) sized = false, tooLarge = true;
      expected = sized ? static_cast<uint32_t>(info.uncompressed_size) : 0;
    }
    if (tooLarge) ReportGameImageTooLarge();
    if (sized) image->data = static_cast<uint8_t*>(AllocateOrReport(expected));
  }
  if (image && image->data) {
    if (sourceType == IMAGE_SOURCE_FILE) {
      image->size = static_cast<uint32_t>(std::fread(image->data, 1, expected, static_cast<FILE*>(source)));
    } else if (sourceType == IMAGE_SOURCE_GZIP) {
      int got = expected ? gzread(static_cast<gzFile>(source), image->data, expected) : 0;
      image->size = got > 0 ? static_cast<uint32_t>(got) : 0;
    } else {
      uint32_t done = 0;
      while (done < expected) {
        int got = unzReadCurrentFile(static_cast<unzFile>(source), image->data + done, expected - done);
        if (got <= 0) break;
        done += static_cast<uint32_t>(got);
      }
      image->size = done;
    }
  } else if (image) {
    FreeMemory(image);
    image = nullptr;
  }
  if (sourceType == IMAGE_SOURCE_FILE) {
    std::fclose(static_cast<FILE*>(source));
  } else if (sourceType == IMAGE_SOURCE_GZIP) {
    gzclose(static_cast<gzFile>(source));
  } else if (sourceType == IMAGE_SOURCE_ZIP) {
    unzCloseCurrentFile(static_cast<unzFile>(source));
    unzClose(static_cast<unzFile>(source));
  }
  return image;
}

// Reads a big-endian value of n bytes; false at the end of the file.
static bool ReadIpsValue(FILE* ips, int n, uint32_t* value) {
  uint32_t v = 0;
  for (int i = 0; i < n; i++) {
    int c = std::fgetc(ips);
    if (c == EOF) return false;
    v = (v << 8) | static_cast<uint32_t>(c);
  }
  *value = v;
  return true;
}

// Makes the image at least end bytes long, zero-filling what is new.
static bool GrowImage(MemoryImage* image, uint32_t end) {
  if (end <= image->size) return true;
  uint8_t* grown = static_cast<uint8_t*>(std::realloc(image->data, end));
  if (!grown) return false;
  std::memset(grown + image->size, 0, end - image->size);
  image->data = grown;
  image->size = end;
  return true;
}

// Records: 3-byte offset, 2-byte size, data; size 0 is a run: 2-byte length and a fill byte.
// Offsets and sizes are at most 24 and 16 bits, so offset + size never wraps in 32 bits,
// and every byte is tested for the end of the file: a cut patch stops where it was cut.
void ApplyIpsPatch(FILE* ips, MemoryImage* image) {
  PrintMessage(" Applying IPS...\n");
  char magic[5];
  if (std::fread(magic, 1, 5, ips) != 5 || std::memcmp(magic, "PATCH", 5) != 0) {
    std::fclose(ips);
    return;
  }
  int32_t count = 0;
  for (;;) {
    uint8_t head[3];
    if (std::fread(head, 1, 3, ips) != 3) break;
    if (std::memcmp(head, "EOF", 3) == 0) {
      PrintMessage(" IPS EOF:  Did %d patches\n\n", count);
      std::fclose(ips);
      return;
    }
    uint32_t offset = (uint32_t{head[0]} << 16) | (uint32_t{head[1]} << 8) | head[2];
    uint32_t size;
    if (!ReadIpsValue(ips, 2, &size)) break;
    if (size) {
      if (!GrowImage(image, offset + size)) {
        PrintMessage("  Oops.  IPS patch %d(type normal) goes beyond end of file.  Could not allocate memory.\n", count);
        std::fclose(ips);
        return;
      }
      if (std::fread(image->data + offset, 1, size, ips) != size) break;
    } else {
      uint32_t run, fill;
      if (!ReadIpsValue(ips, 2, &run) || !ReadIpsValue(ips, 1, &fill)) break;
      if (!GrowImage(image, offset + run)) {
        PrintMessage("  Oops.  IPS patch %d(type RLE) goes beyond end of file.  Could not allocate memory.\n", count);
        std::fclose(ips);
        return;
      }
      std::memset(image->data + offset, static_cast<int>(fill), run);
    }
    count++;
  }
  std::fclose(ips);
  PrintMessage(" Hard IPS end!\n");
}
