// Movies: starting a recording or a playback, stopping either, and what both need of the
// machine (the game reloaded, gamepads attached).
#include "core/movie/movie.h"

#include <cstdlib>
#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie_internal.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "core/states/save_state_files.h"

// Starts, plays and stops a movie, keeping its state in the globals below. RecordMovie writes a
// header and save state through StartMovieFile, then leaves the file open at its input area for
// events. PlayMovie checks a header, reloads the game, loads the embedded state and reads the
// whole input into MovieInputData. Both stop the current movie first and set MovieMode only once
// all of that has succeeded, so a start that fails after the stop leaves no movie active.
// StopMovie closes the file and frees the input.
int32_t MovieMode = 0;
FILE* MovieFiles[kMovieSlotCount];
int32_t MovieSlot = 0;
int32_t MovieSlotUsed[kMovieSlotCount];
int32_t MovieSlotTimer = 0;
int32_t MovieReadOnly = 0;
uint32_t MovieStopFrame = 0;
uint8_t MoviePads[4];
uint32_t MovieFrameCount = 0;
uint32_t MovieEventDelta = 0;
uint32_t MovieNextDelta = 0;
int32_t MovieNextEvent = -1;
uint32_t MovieInputPos = 0;
uint8_t* MovieInputData = nullptr;
uint32_t MovieInputSize = 0;
uint32_t MovieRerecords = 0;
// Byte offsets into the movie file. StartMovieFile pads before taking each one, so in files
// written here both are multiples of four.
uint32_t MovieStateOffset = 0;
uint32_t MovieInputOffset = 0;
uint32_t MovieLastPads = 0;
int32_t MovieRestarting = 0;
int32_t MovieCompatMode = 0;
int32_t MovieSyncOffset = 0;
int32_t MovieSyncFrom = 0;
int32_t MovieSyncGiven = 0;
char LastMoviePath[kPathBufferSize];

int32_t GetMovieMode() { return MovieMode; }
int32_t IsMovieRecording() { return MovieMode > 0; }
int32_t IsMoviePlaying() { return MovieMode < 0; }
uint32_t GetMovieFrameCount() { return MovieFrameCount; }

// Recording is stored as slot + 1 and playback as ~slot, which keeps slot 0 apart from "no movie".
// Slot 3 records as 4 and plays as -4, and ~(-4) gives 3 again. The range check turns any other
// value into -1, so callers can index the slot arrays with a result that is not negative.
int32_t ActiveMovieSlot() {
  int32_t slot = MovieMode > 0 ? MovieMode - 1 : (MovieMode < 0 ? ~MovieMode : -1);
  return slot >= 0 && slot < kMovieSlotCount ? slot : -1;
}

FILE* ActiveMovieFile() {
  int32_t slot = ActiveMovieSlot();
  return slot >= 0 ? MovieFiles[slot] : nullptr;
}

// Rewinds the position only. The input buffer, file offsets and rerecord count are untouched, so
// PlayMovie can fill those in before calling this.
static void ResetMoviePosition() {
  std::memset(MoviePads, 0, sizeof MoviePads);
  MovieFrameCount = 0;
  MovieEventDelta = 0;
  MovieNextDelta = 0;
  MovieNextEvent = -1;
  MovieInputPos = 0;
  MovieHeaderCounter = 0;
  MovieWriteErrorShown = 0;
}

// Pointer and size are cleared together, so a second call is harmless and no size outlives its
// buffer.
static void FreeMovieInput() {
  std::free(MovieInputData);
  MovieInputData = nullptr;
  MovieInputSize = 0;
}

void StopMovie() {
  // ReloadGameForMovie holds this flag during its reload, so a stop requested from inside the
  // reload does nothing.
  if (MovieRestarting) return;
  SettleFailedMovieLoad();
  int32_t slot = ActiveMovieSlot();
  if (MovieMode == 0 || slot < 0) return;
  MovieCompatMode = 0;
  SoundSectionMissing = 0;
  FILE* file = MovieFiles[slot];
  if (MovieMode > 0) {
    // The closing event carries the frames since the last change, so they count.
    WriteMovieEvent(0, 1);
    // The order matters: the closing event and the header both need the file open and MovieMode
    // still positive. fclose flushes buffered data, so a write can still fail there and its result
    // is checked.
    UpdateMovieHeader();
    if (file && std::fclose(file) != 0) ReportMovieWriteError();
    MovieSlotUsed[slot] = 1;
    MovieMode = 0;
    ShowMessage("Movie recording stopped.");
  } else {
    if (file) std::fclose(file);
    MovieMode = 0;
    ShowMessage("Movie playback stopped.");
  }
  // The handle is closed by now; clearing the slot keeps ActiveMovieFile from ever returning it.
  MovieFiles[slot] = nullptr;
  ForgetMovieLoad();
  FreeMovieInput();
}

// ---- What a movie needs of the machine -----------------------------------------------------

static uint32_t UnpluggedPads = 0;  // the pads of a port with no gamepad buffer: never pressed

void UseMovieInputDevices() {
  ZELVD_ApplyInputDevices(nullptr);
  ZELVD_BindInputBuffers();
  // A movie holds only the four pad bytes: both ports take gamepads and the expansion port
  // stays empty, whatever the player had plugged in.
  void* buffer = nullptr;
  // The last match wins, so port 1's buffer is preferred over port 0's. If only one port has a
  // gamepad, the other is attached to the same buffer below.
  for (int w = 0; w < 2; w++)
    if (PortDeviceType[w] == PORT_GAMEPAD && PortData[w]) buffer = PortData[w];
  if (!buffer) buffer = &UnpluggedPads;
  for (int w = 0; w < 2; w++)
    if (PortDeviceType[w] != PORT_GAMEPAD || !PortData[w]) SetPortDevice(w, PORT_GAMEPAD, buffer, 0);
  if (ExpansionDeviceType != EXP_NONE) SetExpansionDevice(EXP_NONE, nullptr, 0);
}

int32_t ReloadGameForMovie(int32_t suppressBattery) {
  // LoadGame writes GamePath itself: it gets a copy.
  char path[kPathBufferSize];
  std::memcpy(path, GamePath, sizeof path);
  path[sizeof path - 1] = 0;
  // Saved and put back rather than cleared, so a suppression the caller had already set survives
  // the reload.
  int32_t batteryWas = SuppressBatteryLoad;
  if (suppressBattery) SuppressBatteryLoad = 1;
  SuppressMoviePowerEvent = 1;
  MovieRestarting = 1;
  if (!LoadGame(path, 0)) PowerUpConsole();
  MovieRestarting = 0;
  SuppressMoviePowerEvent = 0;
  SuppressBatteryLoad = batteryWas;
  return CurrentGame ? 1 : 0;
}

// Refuses a path that does not fit with its terminator instead of cutting it, and then leaves out
// unchanged. memmove allows the two buffers to overlap.
static bool CopyPath(char* out, const char* path) {
  size_t length = std::strlen(path);
  if (length >= kPathBufferSize) return false;
  std::memmove(out, path, length + 1);
  return true;
}

// ---- Recording -------------------------------------------------------------------------------

static bool PadToFour(FILE* file) {
  long here = std::ftell(file);
  if (here < 0) return false;
  static const uint8_t zeros[3] = {0, 0, 0};
  // At position 50 the remainder is 2, so two zeros are written; at 52 the outer mask turns 4 into
  // 0 and nothing is written.
  size_t pad = size_t((4 - (here & 3)) & 3);
  return std::fwrite(zeros, 1, pad, file) == pad;
}

// Cut to at most kMovieAuthorMax bytes, never inside a UTF-8 sequence.
static size_t AuthorLength(const char* author) {
  size_t length = author ? strnlen(author, kMovieAuthorMax + 1) : 0;
  if (length <= kMovieAuthorMax) return length;
  // author[length] is the first byte dropped. While it is a continuation byte (10xxxxxx) the cut
  // moves back, so a character straddling the limit is dropped whole, lead byte included.
  length = kMovieAuthorMax;
  while (length > 0 && (uint8_t(author[length]) & 0xC0) == 0x80) length--;
  return length;
}

// Bytes 24 to 31 stay zero here, because the state and input offsets are not known until
// StartMovieFile has written the state. Game name and author follow the fixed part, each ending in
// a zero byte.
static bool WriteMovieHeader(FILE* file, uint8_t flags, const char* author) {
  uint8_t header[kMovieHeaderFixedSize] = {'Z', 'L', 'M', 0x1A};
  StoreLe32(header + 4, kMovieVersion);
  header[8] = flags;
  if (CurrentGame) std::memcpy(header + 32, CurrentGame->md5, 16);
  StoreLe32(header + 48, kMovieRecorderVersion);
  size_t nameLength = std::strlen(GameBaseName);
  size_t authorLength = AuthorLength(author);
  static const uint8_t zero = 0;
  return std::fwrite(header, 1, sizeof header, file) == sizeof header &&
         std::fwrite(GameBaseName, 1, nameLength + 1, file) == nameLength + 1 &&
         std::fwrite(author ? author : "", 1, authorLength, file) == authorLength &&
         std::fwrite(&zero, 1, 1, file) == 1 && PadToFour(file);
}

// The new movie's header and state go to a temporary file that replaces the old movie (if
// any) only once complete; the recording then goes on in the file itself.
static FILE* StartMovieFile(const char* target, uint8_t start, const char* author) {
  uint8_t flags = uint8_t((start & MOVIE_FROM_RESET) | ((start & MOVIE_START_POWER) ? MOVIE_FROM_RESET : 0) |
                          MOVIE_THIS_RECORDER | (PalEmulation ? MOVIE_PAL : 0));
  long stateOffset = -1;
  long inputOffset = -1;
  int32_t written = WriteFileReplacing(target, "wb", [&](FILE* file) {
    bool ok = WriteMovieHeader(file, flags, author);
    // A power-on movie reloads the game with battery loading suppressed before the state is saved,
    // so the embedded state does not depend on the player's battery file.
    if (ok && (start & MOVIE_START_POWER) && !ReloadGameForMovie(1)) ok = false;
    stateOffset = ok ? std::ftell(file) : -1;
    // The input area must begin after the whole state, so the position is moved to the end of the
    // file whatever SaveStateFile left it at.
    ok = ok && stateOffset >= 0 && SaveStateFile(file) == 1 && std::fseek(file, 0, SEEK_END) == 0;
    if (ok) UseMovieInputDevices();
    ok = ok && PadToFour(file);
    inputOffset = ok ? std::ftell(file) : -1;
    // Fills in the two offset words the header left zero.
    return ok && inputOffset >= 0 && std::fseek(file, 24, SEEK_SET) == 0 &&
           WriteLe32ToFile(uint32_t(stateOffset), file) && WriteLe32ToFile(uint32_t(inputOffset), file);
  });
  if (written < 0) {
    PrintError("Could not create the movie file \"%s\".", target);
    return nullptr;
  }
  FILE* file = nullptr;
  if (written == 1) {
    // "r+b" keeps the finished header and state, where "wb" would empty the file.
    file = ZELVD_OpenFile(target, "r+b");
    if (file && std::fseek(file, inputOffset, SEEK_SET) != 0) {
      std::fclose(file);
      file = nullptr;
    }
  }
  if (!file) {
    PrintError("Could not write the movie file \"%s\"; the recording did not start.", target);
  } else {
    MovieStateOffset = uint32_t(stateOffset);
    MovieInputOffset = uint32_t(inputOffset);
  }
  return file;
}

int32_t RecordMovie(const char* path, uint8_t start, const char* author) {
  StopMovie();
  if (!CurrentGame) return 0;
  char target[kPathBufferSize];
  char* slotPath = path ? nullptr : MakeFilePath(PATH_MOVIE, MovieSlot, nullptr);
  bool named = path != nullptr;
  bool fits = (path || slotPath) && CopyPath(target, path ? path : slotPath);
  FreeMemory(slotPath);
  if (!fits) return 0;

  MovieCompatMode = 0;
  SoundSectionMissing = 0;
  FILE* file = StartMovieFile(target, start, author);
  if (!file) return 0;

  int32_t slot = MovieSlot;
  MovieReadOnly = 0;
  MovieFiles[slot] = file;
  FreeMovieInput();
  ResetMoviePosition();
  MovieRerecords = 0;
  // Recording is on from here, so the file and a cleared position must already be in place before
  // the reset or power-on below.
  MovieMode = slot + 1;
  // Their command events (1 reset, 2 power) are the movie's first.
  if (start & MOVIE_START_RESET) ResetConsole();
  else if (start & MOVIE_START_POWER) PowerUpConsole();
  if (named)
    ShowMessage("Movie recording started.");
  else
    ShowMovieSlot(slot, 1);
  CopyPath(LastMoviePath, target);
  return 1;
}

// ---- Playback --------------------------------------------------------------------------------

static int32_t FailPlayback(FILE* file) {
  // Only for use before the file is stored in MovieFiles; after that, StopMovie owns the handle
  // and would close it again.
  std::fclose(file);
  MovieCompatMode = 0;
  return 0;
}

int32_t PlayMovie(const char* path, int32_t readOnly, uint32_t stopFrame) {
  SettleFailedMovieLoad();
  char converted[kPathBufferSize];
  char source[kPathBufferSize];
  if (path) path = ConvertForeignMovie(path, converted);
  // The path may be LastMoviePath itself.
  if (path && !CopyPath(source, path)) return 0;
  // Closing a running recording first completes its last event and header, so that same file can
  // be played back at once.
  StopMovie();
  if (!CurrentGame) return 0;
  bool named = path != nullptr;
  if (!named) {
    char* slotPath = MakeFilePath(PATH_MOVIE, MovieSlot, nullptr);
    bool fits = slotPath && CopyPath(source, slotPath);
    FreeMemory(slotPath);
    if (!fits) return 0;
  }

  MovieStopFrame = stopFrame;
  int32_t readOnlyMode = readOnly ? 1 : 0;
  FILE* file = ZELVD_OpenFile(source, "r+b");
  if (!file) {
    file = ZELVD_OpenFile(source, "rb");
    // A file that opens only for reading gets mode 2, whatever the caller asked for.
    readOnlyMode = 2;
  }
  if (!file) {
    PrintMessage("Movie file \"%s\" could not be opened.\n", source);
    return 0;
  }
  MovieHeader header;
  const char* problem;
  int32_t kind = ReadMovieHeader(file, &header, &problem);
  // A file that is not a movie fails without a message; a damaged movie is reported with the
  // reason.
  if (kind == MOVIE_HEADER_NOT_MOVIE) return FailPlayback(file);
  if (kind != MOVIE_HEADER_OK) {
    PrintError("Movie file \"%s\" is damaged: %s.", source, problem);
    return FailPlayback(file);
  }
  MovieReadOnly = readOnlyMode;
  MovieCompatMode = (header.flags & MOVIE_THIS_RECORDER) ? 0 : 1;
  bool version2 = header.version == 2;
  int32_t pal = (header.flags & MOVIE_PAL) ? 1 : 0;
  // Only version 2 headers have their PAL flag applied. It is set on both sides of the reload, so
  // the game starts in the movie's mode and ends in it whatever the load selected.
  if (version2) SetPalMode(pal);
  if (!ReloadGameForMovie(0)) return FailPlayback(file);
  if (version2) SetPalMode(pal);
  // The embedded state goes through the state loader's own checks; a failure puts the
  // machine back as it was before the load.
  if (std::fseek(file, long(header.stateOffset), SEEK_SET) != 0 ||
      LoadStateFile(file, STATE_LOAD_WITH_BACKUP) != 1) {
    PrintError("The save state in movie file \"%s\" could not be loaded.", source);
    return FailPlayback(file);
  }
  // Done after the state load, so the movie's gamepads are what remains attached.
  UseMovieInputDevices();

  FreeMovieInput();
  MovieInputData = static_cast<uint8_t*>(AllocateOrReport(header.inputLength));
  // A short read counts as failure: the partial buffer is freed, and MovieInputSize is set only
  // once every byte has arrived.
  if (!MovieInputData || std::fseek(file, long(header.inputOffset), SEEK_SET) != 0 ||
      std::fread(MovieInputData, 1, header.inputLength, file) != header.inputLength) {
    FreeMovieInput();
    PrintError("The input data of movie file \"%s\" could not be read.", source);
    return FailPlayback(file);
  }
  MovieInputSize = header.inputLength;
  MovieStateOffset = header.stateOffset;
  MovieInputOffset = header.inputOffset;
  MovieRerecords = header.rerecords;
  int32_t slot = MovieSlot;
  // From here StopMovie closes the file, which stays open throughout playback even though the
  // input is already in memory.
  MovieFiles[slot] = file;
  ResetMoviePosition();
  MovieMode = ~slot;
  MovieSlotUsed[slot] = 1;
  if (named)
    ShowMessage("Movie playback started.");
  else
    ShowMovieSlot(slot, 1);
  CopyPath(LastMoviePath, source);
  return 1;
}
