// Movies: recorded controller input replayed from power-on or a state. A movie file (".zlm")
// holds a header, a complete save state at its start and an event stream of button changes
// and console commands; states taken during a movie carry its position and input, which is
// what rerecording and read-only replays build on.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/cartridge/file_paths.h"

struct StateVar;

constexpr int32_t kMovieSlotCount = 10;
constexpr uint32_t kMovieVersion = 2;
constexpr uint32_t kMovieRecorderVersion = 9816;
constexpr uint32_t kMovieAuthorMax = 511;  // bytes of author text kept (UTF-8)
constexpr uint32_t kMovieHeaderFixedSize = 52;  // version 2: up to the game name
constexpr uint32_t kMovieHeaderV1Size = 32;     // version 1: up to the UTF-16 author
constexpr uint32_t kMovieInputGrowth = 4096;
constexpr uint32_t kMovieDeltaMax = 0xFFFFFF;  // three delta bytes at most
constexpr int32_t kMovieSlotFrames = 180;

// Header flags.
enum : uint8_t {
  MOVIE_FROM_RESET = 0x02,  // recording began with a reset or power-on
  MOVIE_PAL = 0x04,
  MOVIE_THIS_RECORDER = 0x10,  // always set when this recorder writes the movie
};

// RecordMovie start values.
enum : uint8_t { MOVIE_START_NOW = 0, MOVIE_START_RESET = 2, MOVIE_START_POWER = 8 };

// What the movie dialogs show of a file. romName and author point to the caller's buffers
// of romNameSize and authorSize bytes (either may be null or 0).
struct MovieInfo {
  int32_t version;
  uint8_t flags;
  uint32_t frameCount;
  uint32_t rerecordCount;
  int32_t readOnly;  // the file cannot be written
  int32_t soundSectionMissing;  // the embedded state, when it was read, has no sound section
  uint32_t emulatorVersion;
  uint8_t romMd5[16];
  int32_t md5Valid;
  char* romName;
  uint32_t romNameSize;
  char* author;
  uint32_t authorSize;
};

// ---- Movie state -------------------------------------------------------------------------

extern int32_t MovieMode;  // 0 none, slot + 1 recording, ~slot playing
extern FILE* MovieFiles[kMovieSlotCount];
extern int32_t MovieSlot;  // 0-9
extern int32_t MovieSlotUsed[kMovieSlotCount];
extern int32_t MovieSlotTimer;  // frames the slot indicator stays up
extern int32_t MovieReadOnly;   // 0 read and write, 1 read-only, 2 file not writable
extern uint32_t MovieStopFrame;  // playback pauses when the frame count reaches it (0 never)
extern uint8_t MoviePads[4];     // "JOOP": the pads as the movie has them
extern uint32_t MovieFrameCount;  // "FCNT"
extern uint32_t MovieEventDelta;  // "FTS ": frames since the last event
extern uint32_t MovieNextDelta;   // "NXTS": delta of the event read ahead
extern int32_t MovieNextEvent;    // "NXTD": code of the event read ahead, -1 none
extern uint32_t MovieInputPos;    // "FPTR": position in the input data
extern uint8_t* MovieInputData;
extern uint32_t MovieInputSize;  // recording: capacity; playing: length of the data
extern uint32_t MovieRerecords;
extern uint32_t MovieStateOffset;
extern uint32_t MovieInputOffset;
extern uint32_t MovieLastPads;  // the four pad bytes of the last frame (byte p = pad p)
extern int32_t MovieRestarting;  // the movie code is reloading the game
extern int32_t MovieCompatMode;  // the playing movie lacks the current-recorder flag
extern int32_t MovieSyncOffset;  // the replay dialog's two numbers
extern int32_t MovieSyncFrom;
extern int32_t MovieSyncGiven;
extern int32_t MovieFrameDisplay;  // "frame_display"
extern int32_t MovieInputDisplay;  // "input_display": 0, 1, 2 or 4 pads
extern int32_t MovieFrameMessageTimer;  // cleared by every other on-screen message
extern char LastMoviePath[kPathBufferSize];  // the file of the last movie started

// ---- Recording and playback ----------------------------------------------------------------

// 0 none, > 0 recording, < 0 playing.
int32_t GetMovieMode();
int32_t IsMovieRecording();
int32_t IsMoviePlaying();
uint32_t GetMovieFrameCount();
// path null = the selected slot's file; start MOVIE_START_*; author UTF-8 or null. An
// existing file is replaced only once the new movie's header and state are complete.
// 1 when recording started.
int32_t RecordMovie(const char* path, uint8_t start, const char* author);
// path null = the selected slot's file. 1 when playback started.
int32_t PlayMovie(const char* path, int32_t readOnly, uint32_t stopFrame);
void StopMovie();
// Once per frame after the netplay exchange: records pads, or replaces them with the movie's.
void MovieProcessFrame(uint8_t pads[4], int32_t externalInput);
// While recording: a console command event (1 reset, 2 power, ...).
void MovieRecordCommand(int32_t command);
// While recording: brings the header of the movie file up to date.
void UpdateMovieHeader();
// Fills info for the dialogs; 1 when the file is a movie whose embedded state checks out.
int32_t GetMovieInfo(const char* path, MovieInfo* info);
// Another emulator's movie (".fmv", ".nmv", ".vmv") converted by the external tool into out
// (kPathBufferSize bytes); returns out when converted, else path.
const char* ConvertForeignMovie(const char* path, char* out);
// The converter's command line for the movie at path (type 1-3: ".fmv", ".nmv", ".vmv") and
// the output out: the converter's absolute path under the base directory, then the options
// and the two files, each value quoted. 0 when it does not fit size or a value cannot be
// quoted (a double quote or a control character), else 1.
int32_t BuildConverterCommandLine(char* command, uint32_t size, const char* path, const char* out,
                                  int32_t type);

// ---- Slots, display and commands -----------------------------------------------------------

void ScanMovieSlots();
// -1 hides the movie-slot indicator; otherwise selects the slot and shows it.
void ShowMovieSlot(int32_t slot, int32_t show);
void CycleMovieSlot(int32_t direction);
// numbered: the selected slot's file, else the game's unnumbered movie. Freed by the caller.
char* MakeMovieSlotPath(int32_t numbered);
// Frame counter and movie-slot indicator, for drawn and skipped frames.
void DrawMovieOverlay(uint8_t* frame);
void CmdMovieFrameDisplayToggle();
void CmdToggleInputDisplay();
void CmdToggleReadOnly();

// ---- Save-state hooks ----------------------------------------------------------------------

// The movie position records (section 6), ends with a null pointer.
extern StateVar MovieStateTable[];
// Section 7: with a null file only the byte count it would write; else writes the input
// data and returns the bytes written.
uint32_t WriteMovieStateData(FILE* file);
// Section 7 of a state being loaded: consumes exactly size bytes. 1 when read.
int32_t ReadMovieStateData(FILE* file, uint32_t size);
// Around a state load: whether section 7 was read; a load fails when a movie is active and
// its input data was missing. The movie takes the loaded position only when the check
// passes, so a failed load (and the restore of its backup) leaves the movie as it was.
void ClearMovieDataLoaded();
int32_t CheckMovieDataLoaded();
// During a load, before its records are put in place: 1 when a movie is active and the
// state read so far brought no input data (CheckMovieDataLoaded would refuse it).
int32_t MovieStateDataMissing();
