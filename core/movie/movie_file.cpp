// The movie file's header: reading and checking it, keeping it current while recording, and
// the information the movie dialogs show.
#include <cstdlib>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/movie/movie_internal.h"
#include "core/states/save_state.h"

static bool ReadAt(FILE* file, uint32_t offset, void* out, uint32_t size) {
  return std::fseek(file, long(offset), SEEK_SET) == 0 && std::fread(out, 1, size, file) == size;
}

static bool WriteAt(FILE* file, uint32_t offset, const void* data, uint32_t size) {
  return std::fseek(file, long(offset), SEEK_SET) == 0 && std::fwrite(data, 1, size, file) == size;
}

static bool WriteLe32At(FILE* file, uint32_t offset, uint32_t value) {
  uint8_t bytes[4];
  StoreLe32(bytes, value);
  return WriteAt(file, offset, bytes, 4);
}

// Movie files are far below 2 GB; a larger one (or one whose size cannot be told) is refused.
static bool FileSize(FILE* file, uint32_t* size) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  long end = std::ftell(file);
  if (end < 0 || end > 0x7FFFFFFFL) return false;
  *size = uint32_t(end);
  return true;
}

int32_t ReadMovieHeader(FILE* file, MovieHeader* header, const char** problem) {
  *problem = "";
  uint8_t bytes[32];
  uint32_t size = 0;
  if (!FileSize(file, &size) || size < 8 || !ReadAt(file, 0, bytes, 8)) return MOVIE_HEADER_NOT_MOVIE;
  if (std::memcmp(bytes, "ZLM\x1A", 4) != 0) return MOVIE_HEADER_NOT_MOVIE;
  uint32_t version = LoadLe32(bytes + 4);
  if (version != 1 && version != 2) return MOVIE_HEADER_NOT_MOVIE;
  uint32_t fixed = version == 1 ? kMovieHeaderV1Size : kMovieHeaderFixedSize;
  if (size < fixed || !ReadAt(file, 0, bytes, 32)) {
    *problem = "the header is cut short";
    return MOVIE_HEADER_DAMAGED;
  }
  header->version = version;
  header->flags = bytes[8];
  header->frameCount = LoadLe32(bytes + 12);
  header->rerecords = LoadLe32(bytes + 16);
  header->inputLength = LoadLe32(bytes + 20);
  header->stateOffset = LoadLe32(bytes + 24);
  header->inputOffset = LoadLe32(bytes + 28);
  header->fileSize = size;
  // Each part must lie where the writer puts it and inside the file.
  if (header->stateOffset < fixed || header->stateOffset > size || header->inputOffset < header->stateOffset ||
      header->inputOffset - header->stateOffset < kStateHeaderSize) {
    *problem = "its save state lies outside the file";
    return MOVIE_HEADER_DAMAGED;
  }
  if (header->inputOffset > size || header->inputLength > size - header->inputOffset) {
    *problem = "its input data runs past the end of the file";
    return MOVIE_HEADER_DAMAGED;
  }
  return MOVIE_HEADER_OK;
}

// ---- Keeping the header current -------------------------------------------------------------

// The stored game name at 52 and the offset just behind its NUL; false when no NUL comes
// before the end of the file.
static bool FindStoredNameEnd(FILE* file, uint32_t* nameEnd) {
  if (std::fseek(file, long(kMovieHeaderFixedSize), SEEK_SET) != 0) return false;
  uint32_t offset = kMovieHeaderFixedSize;
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) return false;
    offset++;
    if (c == 0) break;
  }
  *nameEnd = offset;
  return true;
}

// Moves everything from oldEnd to the end of the file so that it starts at newEnd; a file
// that shrinks keeps its old end.
static bool MoveTail(FILE* file, uint32_t oldEnd, uint32_t newEnd) {
  uint32_t size = 0;
  if (!FileSize(file, &size) || size < oldEnd) return false;
  uint32_t length = size - oldEnd;
  if (length == 0) return true;
  auto* tail = static_cast<uint8_t*>(AllocateOrReport(length));
  if (!tail) return false;
  bool ok = ReadAt(file, oldEnd, tail, length) && WriteAt(file, newEnd, tail, length);
  FreeMemory(tail);
  return ok;
}

void UpdateMovieHeader() {
  FILE* file = ActiveMovieFile();
  if (MovieMode <= 0 || !file) return;
  long remembered = std::ftell(file);
  bool ok = remembered >= 0;
  ok = ok && WriteLe32At(file, 4, kMovieVersion);
  ok = ok && WriteLe32At(file, 12, MovieFrameCount) && WriteLe32At(file, 16, MovieRerecords) &&
       WriteLe32At(file, 20, MovieInputPos);
  uint8_t md5[16] = {};
  if (CurrentGame) std::memcpy(md5, CurrentGame->md5, 16);
  ok = ok && WriteAt(file, 32, md5, 16) && WriteLe32At(file, 48, kMovieRecorderVersion);

  const char* name = GameBaseName;
  uint32_t newLength = uint32_t(std::strlen(name));
  uint32_t oldEnd = 0;
  if (ok && FindStoredNameEnd(file, &oldEnd)) {
    uint32_t newEnd = kMovieHeaderFixedSize + newLength + 1;
    if (newEnd != oldEnd) {
      // The state and input data move with the end of the name.
      int64_t shift = int64_t(newEnd) - int64_t(oldEnd);
      int64_t stateOffset = int64_t(MovieStateOffset) + shift;
      int64_t inputOffset = int64_t(MovieInputOffset) + shift;
      if (stateOffset < int64_t(newEnd) || inputOffset > 0x7FFFFFFF || !MoveTail(file, oldEnd, newEnd)) {
        ok = false;
      } else {
        if (remembered >= long(MovieInputOffset)) remembered = long(remembered + shift);
        MovieStateOffset = uint32_t(stateOffset);
        MovieInputOffset = uint32_t(inputOffset);
        ok = WriteLe32At(file, 24, MovieStateOffset) && WriteLe32At(file, 28, MovieInputOffset);
      }
    }
    ok = ok && WriteAt(file, kMovieHeaderFixedSize, name, newLength + 1);
  }
  if (!ok) ReportMovieWriteError();
  if (remembered >= 0) std::fseek(file, remembered, SEEK_SET);
}

// ---- Information for the dialogs -----------------------------------------------------------

static void CopyCut(char* out, uint32_t outSize, const char* text, uint32_t length) {
  if (!out || outSize == 0) return;
  if (length > outSize - 1) length = outSize - 1;
  std::memcpy(out, text, length);
  out[length] = 0;
}

// UTF-16LE (up to a NUL or the end) as UTF-8, at most kMovieAuthorMax bytes.
static uint32_t Utf16ToUtf8(const uint8_t* in, uint32_t inBytes, char* out) {
  uint32_t n = 0;
  for (uint32_t i = 0; i + 1 < inBytes;) {
    uint32_t c = LoadLe16(in + i);
    i += 2;
    if (c == 0) break;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < inBytes) {
      uint32_t low = LoadLe16(in + i);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    char bytes[4];
    uint32_t len;
    if (c < 0x80) {
      bytes[0] = char(c), len = 1;
    } else if (c < 0x800) {
      bytes[0] = char(0xC0 | (c >> 6)), bytes[1] = char(0x80 | (c & 0x3F)), len = 2;
    } else if (c < 0x10000) {
      bytes[0] = char(0xE0 | (c >> 12)), bytes[1] = char(0x80 | ((c >> 6) & 0x3F));
      bytes[2] = char(0x80 | (c & 0x3F)), len = 3;
    } else {
      bytes[0] = char(0xF0 | (c >> 18)), bytes[1] = char(0x80 | ((c >> 12) & 0x3F));
      bytes[2] = char(0x80 | ((c >> 6) & 0x3F)), bytes[3] = char(0x80 | (c & 0x3F)), len = 4;
    }
    if (n + len > kMovieAuthorMax) break;
    std::memcpy(out + n, bytes, len);
    n += len;
  }
  return n;
}

// The texts between the fixed header and the state: at most that many bytes, read once.
static uint8_t* ReadHeaderTexts(FILE* file, const MovieHeader& header, uint32_t start, uint32_t* length) {
  *length = header.stateOffset - start;
  auto* texts = static_cast<uint8_t*>(AllocateOrReport(*length + 1));
  if (texts && !ReadAt(file, start, texts, *length)) *length = 0;
  if (texts) texts[*length] = 0;
  return texts;
}

static bool FillInfo(FILE* file, const MovieHeader& header, MovieInfo* info) {
  info->version = int32_t(header.version);
  info->flags = header.flags;
  info->frameCount = header.frameCount;
  info->rerecordCount = header.rerecords;
  info->md5Valid = header.version == 2;
  std::memset(info->romMd5, 0, 16);
  info->emulatorVersion = 0;
  CopyCut(info->romName, info->romNameSize, "", 0);
  CopyCut(info->author, info->authorSize, "", 0);
  uint32_t start = header.version == 1 ? kMovieHeaderV1Size : kMovieHeaderFixedSize;
  uint32_t length = 0;
  uint8_t* texts = ReadHeaderTexts(file, header, start, &length);
  if (!texts) return false;
  if (header.version == 1) {
    char author[kMovieAuthorMax + 1];
    uint32_t n = Utf16ToUtf8(texts, length, author);
    CopyCut(info->author, info->authorSize, author, n);
  } else {
    uint8_t fixed[20];
    if (!ReadAt(file, 32, fixed, 20)) {
      FreeMemory(texts);
      return false;
    }
    std::memcpy(info->romMd5, fixed, 16);
    info->emulatorVersion = LoadLe32(fixed + 16);
    // Both texts end at their NUL or at the state, whichever comes first.
    const char* name = reinterpret_cast<const char*>(texts);
    uint32_t nameLength = uint32_t(strnlen(name, length));
    CopyCut(info->romName, info->romNameSize, name, nameLength);
    if (nameLength < length) {
      const char* author = name + nameLength + 1;
      uint32_t left = length - nameLength - 1;
      uint32_t authorLength = uint32_t(strnlen(author, left));
      if (authorLength > kMovieAuthorMax) authorLength = kMovieAuthorMax;
      CopyCut(info->author, info->authorSize, author, authorLength);
    }
  }
  FreeMemory(texts);
  return true;
}

int32_t GetMovieInfo(const char* path, MovieInfo* info) {
  if (!path || !info) return 0;
  UpdateMovieHeader();
  char converted[kPathBufferSize];
  path = ConvertForeignMovie(path, converted);
  FILE* file = ZELVD_OpenFile(path, "rb");
  if (!file) return 0;
  FILE* writable = ZELVD_OpenFile(path, "r+b");
  info->readOnly = writable ? 0 : 1;
  if (writable) std::fclose(writable);
  MovieHeader header;
  const char* problem;
  bool ok = ReadMovieHeader(file, &header, &problem) == MOVIE_HEADER_OK && FillInfo(file, header, info);
  // The embedded state is only looked at; the machine and the running movie stay as they are.
  ok = ok && std::fseek(file, long(header.stateOffset), SEEK_SET) == 0 &&
       LoadStateFile(file, STATE_LOAD_VALIDATE) == 1;
  // While validation is off the state is not read, so nothing is known to be missing.
  info->soundSectionMissing = ok && !StateValidationOff && SoundSectionMissing ? 1 : 0;
  std::fclose(file);
  return ok ? 1 : 0;
}
