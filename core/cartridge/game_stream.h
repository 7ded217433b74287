// Game files as one kind of stream, whatever they are on disk: a plain file, a gzip file, a
// member of a zip archive, or any of these read into memory with an IPS patch applied.
#pragma once

#include <cstdint>
#include <cstdio>

enum : int32_t {
  STREAM_FILE = 0,            // handle: FILE*
  STREAM_GZIP = 1,            // handle: gzFile
  STREAM_ZIP_MEMORY = 2,      // handle: MemoryImage* (a zip member, patched or not)
  STREAM_PATCHED_MEMORY = 3,  // handle: MemoryImage* (a plain or gzip file, patched)
};

// The largest game image read into memory (a zip member, or a file with a patch): 16 MiB, more
// than any loader can use, plus the 64 KiB an IPS record can reach past it. Larger images are
// refused before anything is allocated for them, and inflating stops there.
constexpr uint32_t kMaxGameImageSize = 0x1010000;
// The one message for an image past that size, whichever path met it.
void ReportGameImageTooLarge();

// Source types of MakeMemoryImage.
enum : int32_t {
  IMAGE_SOURCE_FILE = 0,  // FILE*
  IMAGE_SOURCE_GZIP = 1,  // gzFile
  IMAGE_SOURCE_ZIP = 2,   // unzFile positioned on an opened member
};

struct MemoryImage {
  uint8_t* data;
  uint32_t size;
  uint32_t position;  // next byte to read, 0 <= position <= size
};

struct GameStream {
  void* handle;
  int32_t type;
};

// Opens path for reading (mode as fopen's). A zip archive yields the member whose name ends
// in extension (or a game extension when extension is null; ".unif" always), else its first
// member. ipsPath, when it names an existing file, patches the content in memory. Null on
// failure, with nothing left open.
GameStream* OpenGameStream(const char* path, const char* ipsPath, const char* mode,
                           const char* extension);
// Whole items read, as fread.
uint32_t ReadGameStream(void* destination, uint32_t itemSize, uint32_t itemCount,
                        GameStream* stream);
// 1 when four bytes were read (stored little-endian into *out), else 0.
int32_t ReadGameStream32(uint32_t* out, GameStream* stream);
// Next byte 0-255, or -1 at the end.
int32_t GetcGameStream(GameStream* stream);
// whence 0 from the start, 1 from the current position; 0 on success, -1 on failure.
int32_t SeekGameStream(GameStream* stream, int32_t offset, int32_t whence);
// Total length in bytes; the position is unchanged. A gzip stream is counted only up to
// kMaxGameImageSize + 1 bytes: a longer one is larger than any game.
uint32_t GameStreamSize(GameStream* stream);
// Closes the handle and frees the record; returns 1.
int32_t CloseGameStream(GameStream* stream);

// Patches image in memory from an open IPS file; always closes the file.
void ApplyIpsPatch(FILE* ips, MemoryImage* image);
// Reads the whole source into a new image, or null (with a message for one larger than
// kMaxGameImageSize); always closes the source.
MemoryImage* MakeMemoryImage(void* source, int32_t sourceType);
