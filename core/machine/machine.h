// Machine core: start-up, game load, power-on, soft reset, one frame per call, the record of
// the loaded game, the user settings handed to the core, and the two message printers.
#pragma once

#include <cstdint>

#include "core/cartridge/file_paths.h"

struct GameStream;

enum : int32_t { GAME_CART = 0, GAME_VSUNI = 1, GAME_FDS = 2, GAME_NSF = 3 };
enum : int32_t { VIDEO_NTSC = 0, VIDEO_PAL = 1, VIDEO_DEFAULT = 2 };

// The loaded game. A new record is all zero except videoSystem (VIDEO_DEFAULT) and the three
// preferred devices (-1 none).
struct GameDescription {
  char* name;               // title carried by the image, heap copy, or null
  int32_t type;             // GAME_*
  int32_t videoSystem;      // VIDEO_*
  int32_t portDevice[2];    // preferred device of controller ports 0 and 1, -1 none
  int32_t expansionDevice;  // preferred expansion-port device, -1 none
  uint8_t md5[16];          // MD5 of the image as the loader computes it
  int32_t specialHardware;  // 0 none; set by the barcode board (1), VS (3), NSF player (4)
};

struct CoreSettingsRecord {
  int32_t pal;
  int32_t soundVolume;
  int32_t gameGenie;
  int32_t firstLine;  // drawn scanline range of the running system
  int32_t lastLine;
  int32_t ntscFirstLine;
  int32_t palFirstLine;
  int32_t ntscLastLine;
  int32_t palLastLine;
  int32_t snapshotNames;
  int32_t soundRate;  // 0 = sound off
  int32_t soundQuality;
  int32_t lowPass;
};

extern CoreSettingsRecord CoreSettings;
extern GameDescription* CurrentGame;  // null while no game is loaded
// A game is loaded and it is an NSF file (the player, not a picture of the game).
inline bool IsNsfGame() { return CurrentGame && CurrentGame->type == GAME_NSF; }
extern void (*GameCallback)(int event);  // 1 reset, 2 power, 3 close; set by the loader
extern char GamePath[kPathBufferSize];   // the last game loaded successfully
extern int32_t SuppressMoviePowerEvent;  // set by the movie code around its own reloads
extern int32_t PalEmulation;             // 1 while the running system is PAL
// Set by the front end's "mute frame advance" sound option: a frame-advance frame then
// reports no samples.
extern int32_t MuteFrameAdvance;

// The shared blocks other processes may watch: cartridge RAM areas, work RAM (the RAM
// pointer of core/machine/cpu_memory.h) and the external input queue (word 0 = entry count).
constexpr uint32_t kGameMemBlockSize = 131072;
constexpr uint32_t kBotInputSize = 4096;
extern uint8_t* GameMemBlock;
extern uint32_t* BotInput;

constexpr uint32_t kFrameRateNtsc = 0x3C198DFFu;  // 60.09982 Hz in 8.24 fixed point
constexpr uint32_t kFrameRatePal = 0x3201C980u;   // 50.00698 Hz

// Front end.
// Maps the shared blocks, makes the frame buffers, defaults CoreSettings and builds the
// processor's and picture unit's tables. 0 only when the frame buffers cannot be made.
int32_t InitCore();
// Releases each block the way it was made; the pointers become null.
void ShutdownCore();
// Closes any loaded game, then opens and loads path. Null (and no game) on failure.
GameDescription* LoadGame(const char* path, int32_t guessPalFromName);
// Closes the loaded game; the board hooks stay set until the next load.
void CloseGame();
// Emulates one frame (or, paused, shows the last one again). *frame is null for a skipped
// frame; *count is 0 when no time passed.
void EmulateOneFrame(uint8_t** frame, int32_t** sound, int32_t* count, int32_t skip);
void RequestResetOrPower(int32_t power);
void SetPalMode(int32_t on);
void SetGameGenieEnabled(int32_t on);
void SetSnapshotNaming(int32_t value);
void SetScanlineRanges(int32_t ntscFirst, int32_t ntscLast, int32_t palFirst, int32_t palLast);
// Writes the drawn range through the non-null pointers; returns 1 on PAL, 0 on NTSC.
int32_t GetScanlineRange(int32_t* first, int32_t* last);
uint32_t GetFrameRate();

// Inside the core.
void PowerUpConsole();
void ResetConsole();
void ApplyVideoSystem();

// printf-style text to the message log; PrintError also shows it in the error box.
void PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The fixed orders, as tables a test can trace by replacing entries.
// Power-on steps between the movie event and the back-buffer clear.
enum : int32_t {
  POWER_CHEAT_PAGES = 0,   // ClearCheatPageMap, RegisterCheatRam for work RAM
  POWER_GAME_GENIE,        // PowerUpGameGenie
  POWER_RAM_FILL,          // 00 00 00 00 FF FF FF FF repeated
  POWER_HANDLER_TABLES,    // ResetHandlerTables
  POWER_INPUT,             // InputPower
  POWER_APU,               // ApuPower
  POWER_PPU,               // PpuPower
  POWER_GAME,              // GameCallback(2)
  POWER_VS,                // VsPower, VS games only
  POWER_CPU,               // CpuTimestampBase := 0, PowerUpCpu
  POWER_SUBSTITUTE_CHEATS,  // InstallSubstituteCheats
  kPowerOnStepCount
};
extern void (*PowerOnSteps[kPowerOnStepCount])();
// The loaders in the order they are tried; each returns 1 when it took the image.
constexpr int kLoaderCount = 4;
using GameLoader = int (*)(const char* path, GameStream* stream, int32_t guessPalFromName);
extern GameLoader GameLoaders[kLoaderCount];
// The picture unit's frame and the audio unit's flush inside EmulateOneFrame.
extern int (*RunPpuFrameStep)(int skip);
extern int32_t (*FlushSoundStep)();
