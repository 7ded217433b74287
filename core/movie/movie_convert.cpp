// Other emulators' movies (".fmv", ".nmv", ".vmv") turned into ours by the external converter.
// It is started directly (no command interpreter) from its absolute path under the base
// directory, so no program of the same name in the current folder or on the search path runs
// instead, and nothing in a file name can change what the command does.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"

#ifdef _WIN32
#include <windows.h>
#endif

static const char kConverterName[] = "\\util\\filmshift\\filmshift.exe";
static const char kSelfDestruct[] = "\n\n(This error message will self-destruct until you restart ZELV.)";

static bool ShownEmpty = false, ShownFailed = false, ShownMissing = false;

static int32_t ForeignType(const char* path) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '\\');
  if (!dot || (slash && slash > dot)) return 0;
  static const char* const kinds[3] = {".fmv", ".nmv", ".vmv"};
  for (int32_t i = 0; i < 3; i++) {
    const char* k = kinds[i];
    if (std::strlen(dot) != 4) break;
    bool same = true;
    for (int j = 0; j < 4; j++)
      if (std::tolower(uint8_t(dot[j])) != k[j]) same = false;
    if (same) return i + 1;
  }
  return 0;
}

// A value can go between double quotes unless it holds a quote or a control character.
static bool Quotable(const char* text) {
  for (const char* p = text; *p; p++) {
    uint8_t c = uint8_t(*p);
    if (c < 0x20 || c == 0x7F || c == '"') return false;
  }
  return true;
}

// Appends to a command line of `size` bytes; false once it no longer fits.
struct CommandLine {
  char* text;
  uint32_t size, length;
  bool fits;
};

static void Append(CommandLine* line, const char* format, ...) __attribute__((format(printf, 2, 3)));
static void Append(CommandLine* line, const char* format, ...) {
  if (!line->fits) return;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line->text + line->length, line->size - line->length, format, args);
  va_end(args);
  if (n < 0 || uint32_t(n) >= line->size - line->length) {
    line->fits = false;
    return;
  }
  line->length += uint32_t(n);
}

// The value then a closing quote: backslashes just before a quote escape it, so the value's
// trailing backslashes are doubled.
static void AppendQuotedTail(CommandLine* line, const char* value, const char* after) {
  size_t length = std::strlen(value), slashes = 0;
  while (slashes < length && value[length - 1 - slashes] == '\\') slashes++;
  Append(line, "%s%.*s\"%s", value, int(slashes), value + length - slashes, after);
}

// False when the base directory is too long to hold the converter's path: a cut path would
// name another file.
static bool ConverterPath(char* path, uint32_t size) {
  int n = std::snprintf(path, size, "%s%s", GetBaseDir(), kConverterName);
  return n >= 0 && uint32_t(n) < size;
}

int32_t BuildConverterCommandLine(char* command, uint32_t size, const char* path, const char* out,
                                  int32_t type) {
  if (!command || size == 0 || !path || !out) return 0;
  command[0] = '\0';
  char converter[kPathBufferSize];
  if (!ConverterPath(converter, sizeof converter)) return 0;
  bool namesQuotable = Quotable(converter) && Quotable(path) && Quotable(out) &&
                       (!MovieSyncGiven || (Quotable(GamePath) && Quotable(GameBaseName)));
  if (!namesQuotable) return 0;
  CommandLine line{command, size, 0, true};
  Append(&line, "\"");
  AppendQuotedTail(&line, converter, "");
  if (MovieSyncGiven) {
    Append(&line, " -smd5=\"");
    AppendQuotedTail(&line, GamePath, "");
    Append(&line, " -sromname=\"%s (MAYBE)\" -s", GameBaseName);
  } else {
    Append(&line, " -sromname=\"(unknown)\" -s");
  }
  if (MovieSyncFrom)
    Append(&line, " -o %d:%d", MovieSyncFrom, MovieSyncOffset);
  else
    Append(&line, " -o %d", MovieSyncOffset);
  Append(&line, " -spal=%c -szelvver=%d \"", PalEmulation ? '1' : '0', int(type));
  AppendQuotedTail(&line, path, "");
  Append(&line, " \"");
  AppendQuotedTail(&line, out, " ");
  if (!line.fits) command[0] = '\0';
  return line.fits ? 1 : 0;
}

static void ShowOnce(bool* shown, const char* text) {
  if (*shown) return;
  *shown = true;
  PrintError("%s", text);
}

static void ReportMissingConverter() {
  char where[kPathBufferSize];
  ConverterPath(where, sizeof where);
  char text[kPathBufferSize * 2];
  std::snprintf(text, sizeof text,
                "Filmshift not found, so the movie could not be converted to ZLM format.\nYou must place "
                "filmshift.exe at this location so ZELV can find it:\n%s%s",
                where, kSelfDestruct);
  ShowOnce(&ShownMissing, text);
}

#ifdef _WIN32
static bool ConverterPresent(const char* converter) {
  DWORD attributes = GetFileAttributesA(converter);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Starts the converter itself (the application name keeps the search path out of it) and
// waits for it to end.
static bool RunConverter(const char* converter, char* command) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(converter, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// The frame count at offset 12 of the converted file.
static int32_t ConvertedFrames(const char* out) {
  FILE* file = ZELVD_OpenFile(out, "rb");
  if (!file) return -1;
  uint32_t frames = 0;
  bool ok = std::fseek(file, 12, SEEK_SET) == 0 && ReadLe32FromFile(&frames, file);
  std::fclose(file);
  return ok && frames != 0 ? 1 : 0;
}
#endif

const char* ConvertForeignMovie(const char* path, char* out) {
  if (!path || !out) return path;
  int32_t type = ForeignType(path);
  if (!type) return path;
  const char* dot = std::strrchr(path, '.');
  int written = std::snprintf(out, kPathBufferSize, "%.*s-autoconverted.zlm", int(dot - path), path);
  if (written < 0 || written >= int(kPathBufferSize)) return path;

  char command[kPathBufferSize * 6];
  if (!BuildConverterCommandLine(command, sizeof command, path, out, type)) {
    PrintError("%s",
               "The movie could not be converted to ZLM format: its file name (or the game's) holds a "
               "double quote or a control character, which cannot be passed to the converter.\nRename "
               "the file and try again.");
    return path;
  }
#ifdef _WIN32
  char converter[kPathBufferSize];
  ConverterPath(converter, sizeof converter);
  if (!ConverterPresent(converter)) {
    ReportMissingConverter();
    return path;
  }
  char shown[sizeof command];
  std::memcpy(shown, command, sizeof command);  // CreateProcess may change the buffer it is given
  RunConverter(converter, command);
  int32_t frames = ConvertedFrames(out);
  if (frames > 0) return out;
  char text[sizeof shown + 512];
  if (frames == 0)
    std::snprintf(text, sizeof text,
                  "For some reason, filmshift was unable to create a valid ZLM from the given file.\nThe "
                  "command given was:\n%s\nPerhaps the file specified is not a movie file or contains no "
                  "input data,\nor perhaps it is a movie file of a version unsupported by filmshift.%s",
                  shown, kSelfDestruct);
  else
    std::snprintf(text, sizeof text,
                  "For some reason, filmshift was unable to convert the movie to ZLM format.\nThe command "
                  "given was:\n%s%s",
                  shown, kSelfDestruct);
  ShowOnce(frames == 0 ? &ShownEmpty : &ShownFailed, text);
  return path;
#else
  // The converter is a Windows program: here it is never there.
  (void)ShownEmpty;
  (void)ShownFailed;
  ReportMissingConverter();
  return path;
#endif
}
