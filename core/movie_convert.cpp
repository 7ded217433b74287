// Other emulators' movies (".fmv", ".nmv", ".vmv") turned into ours by the external converter,
// run through the command interpreter. The file names on its command line come from the user
// and the game, so a name that could end the quoting or be expanded by the interpreter is
// refused rather than passed on.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/driver.h"
#include "core/helpers.h"
#include "core/machine.h"
#include "core/movie.h"

#ifdef _WIN32
#include <direct.h>
#include <process.h>

// The path is relative, so the converter is looked for under the process's current directory, the
// same directory ReportMissingConverter puts in its message.
static const char kConverter[] = ".\\util\\filmshift\\filmshift.exe";
#endif
static const char kSelfDestruct[] = "\n\n(This error message will self-destruct until you restart ZELV.)";

// One flag for each kind of failure. Nothing sets them back, so each message appears at most once
// per run, even when a later movie fails the same way.
static bool ShownEmpty = false, ShownFailed = false, ShownMissing = false;

// Gives 1 to 3 by position in kinds, or 0 for a name that is not foreign; the number later goes to
// the converter as -szelvver. "run.NMV" gives 2, as case is ignored.
static int32_t ForeignType(const char* path) {
  const char* dot = std::strrchr(path, '.');
  const char* slash = std::strrchr(path, '\\');
  // A dot before the last backslash belongs to a folder: "C:\old.fmv\run" has no extension.
  if (!dot || (slash && slash > dot)) return 0;
  static const char* const kinds[3] = {".fmv", ".nmv", ".vmv"};
  for (int32_t i = 0; i < 3; i++) {
    const char* k = kinds[i];
    // The exact length keeps the four-byte comparison inside the string and turns away longer
    // endings such as ".fmvx".
    if (std::strlen(dot) != 4) break;
    bool same = true;
    for (int j = 0; j < 4; j++)
      if (std::tolower(uint8_t(dot[j])) != k[j]) same = false;
    if (same) return i + 1;
  }
  return 0;
}

// Quote characters, the interpreter's expansion and escape characters, its operators and
// control characters could change what the command does.
static bool SafeForCommand(const char* text) {
  for (const char* p = text; *p; p++) {
    uint8_t c = uint8_t(*p);
    // The unsigned copy keeps bytes from 0x80 up out of the control character test, so accented
    // names pass.
    if (c < 0x20 || c == 0x7F || std::strchr("\"%!^&|<>", c)) return false;
  }
  return true;
}

static void ShowOnce(bool* shown, const char* text) {
  if (*shown) return;
  *shown = true;
  PrintError("%s", text);
}

static void ReportMissingConverter() {
  char where[kPathBufferSize] = ".";
#ifdef _WIN32
  // A failed call leaves the buffer's contents undefined, so the "." is written again.
  if (!_getcwd(where, sizeof where)) std::snprintf(where, sizeof where, ".");
#endif
  char text[kPathBufferSize * 2];
  std::snprintf(text, sizeof text,
                "Filmshift not found, so the movie could not be converted to ZLM format.\nYou must place "
                "filmshift.exe at this location so ZELV can find it:\n%s\\util\\filmshift\\filmshift.exe%s",
                where, kSelfDestruct);
  ShowOnce(&ShownMissing, text);
}

#ifdef _WIN32
static bool ConverterPresent() {
  FILE* file = std::fopen(kConverter, "rb");
  if (file) std::fclose(file);
  return file != nullptr;
}

// Waits for the interpreter to end, so the output can be opened right afterwards. True only means
// that it could be started; the converter's own exit code is not examined.
static bool RunCommand(const char* command) {
  const char* shell = std::getenv("COMSPEC");
  if (!shell || !*shell) return false;
  return _spawnl(_P_WAIT, shell, shell, "/c", command, nullptr) != -1;
}

// The frame count at offset 12 of the converted file.
static int32_t ConvertedFrames(const char* out) {
  FILE* file = ZELVD_OpenFile(out, "rb");
  if (!file) return -1;
  uint32_t frames = 0;
  bool ok = std::fseek(file, 12, SEEK_SET) == 0 && ReadLe32FromFile(&frames, file);
  std::fclose(file);
  // A verdict, not the count: 1 for a nonzero count, 0 for a zero or unreadable one. A file that
  // did not open gave -1 above.
  return ok && frames != 0 ? 1 : 0;
}
#endif

// Returns out after a conversion and path in every other case. The out buffer must hold
// kPathBufferSize bytes and may have been written even when path comes back.
const char* ConvertForeignMovie(const char* path, char* out) {
  if (!path || !out) return path;
  int32_t type = ForeignType(path);
  if (!type) return path;
  const char* dot = std::strrchr(path, '.');
  // "C:\m\run.fmv" becomes "C:\m\run-autoconverted.zlm", beside the source file.
  int written = std::snprintf(out, kPathBufferSize, "%.*s-autoconverted.zlm", int(dot - path), path);
  // A cut-off name would point to a different file, so it ends the attempt without a message.
  if (written < 0 || written >= int(kPathBufferSize)) return path;

  // The game's names enter the command only with MovieSyncGiven; otherwise an unusual game name
  // does not block the conversion.
  bool gameNamesSafe = !MovieSyncGiven || (SafeForCommand(GamePath) && SafeForCommand(GameBaseName));
  if (!SafeForCommand(path) || !SafeForCommand(out) || !gameNamesSafe) {
    PrintError("%s",
             "The movie could not be converted to ZLM format: its file name (or the game's) holds a "
             "character the command interpreter would act on (one of \" % ! ^ & | < >).\nRename the "
             "file and try again.");
    return path;
  }
#ifdef _WIN32
  if (!ConverterPresent()) {
    ReportMissingConverter();
    return path;
  }
  char romOptions[kPathBufferSize * 3];
  if (MovieSyncGiven)
    std::snprintf(romOptions, sizeof romOptions, "-smd5=\"%s\" -sromname=\"%s (MAYBE)\" -s", GamePath, GameBaseName);
  else
    std::snprintf(romOptions, sizeof romOptions, "-sromname=\"(unknown)\" -s");
  char offsetOptions[64];
  if (MovieSyncFrom)
    std::snprintf(offsetOptions, sizeof offsetOptions, "-o %d:%d", MovieSyncFrom, MovieSyncOffset);
  else
    std::snprintf(offsetOptions, sizeof offsetOptions, "-o %d", MovieSyncOffset);
  // romOptions takes up to three path lengths, path and out less than one each, which leaves the
  // sixth for the fixed text and the offset.
  char command[kPathBufferSize * 6];
  std::snprintf(command, sizeof command, "%s %s %s -spal=%c -szelvver=%d \"%s\" \"%s\" ", kConverter, romOptions,
                offsetOptions, PalEmulation ? '1' : '0', int(type), path, out);
  RunCommand(command);
  int32_t frames = ConvertedFrames(out);
  if (frames > 0) return out;
  char text[sizeof command + 512];
  if (frames == 0)
    std::snprintf(text, sizeof text,
                  "For some reason, filmshift was unable to create a valid ZLM from the given file.\nThe "
                  "command given was:\n%s\nPerhaps the file specified is not a movie file or contains no "
                  "input data,\nor perhaps it is a movie file of a version unsupported by filmshift.%s",
                  command, kSelfDestruct);
  else
    std::snprintf(text, sizeof text,
                  "For some reason, filmshift was unable to convert the movie to ZLM format.\nThe command "
                  "given was:\n%s%s",
                  command, kSelfDestruct);
  // A file without frames and a file that never appeared have separate flags, so one message does
  // not silence the other.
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
