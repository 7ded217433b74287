// Machine core: start-up, game load, power-on, soft reset, one frame per call, messages.
#include "core/machine/machine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/apu/apu.h"
#include "core/apu/sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/file_paths.h"
#include "core/cartridge/game_stream.h"
#include "core/cheats/cheats.h"
#include "core/cheats/game_genie.h"
#include "core/input/input.h"
#include "core/loaders/fds.h"
#include "core/loaders/ines.h"
#include "core/loaders/nsf.h"
#include "core/loaders/unif.h"
#include "core/loaders/vs_system.h"
#include "core/machine/commands.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/helpers.h"
#include "core/machine/shared_memory.h"
#include "core/movie/movie.h"
#include "core/netplay/netplay.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "core/states/state_registry.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

CoreSettingsRecord CoreSettings;
GameDescription* CurrentGame = nullptr;
void (*GameCallback)(int event) = nullptr;
char GamePath[kPathBufferSize];
int32_t SuppressMoviePowerEvent = 0;
int32_t PalEmulation = 0;
int32_t MuteFrameAdvance = 0;
uint8_t* GameMemBlock = nullptr;
uint32_t* BotInput = nullptr;

// ---- Messages ------------------------------------------------------------------------------

// Board and file names from game files are printed: vsnprintf cuts an overlong text at
// 2047 characters instead of running past the buffer.
__attribute__((format(printf, 2, 0))) static void FormatAndSend(void (*send)(const char*),
                                                                const char* format, va_list args) {
  char text[2048];
  std::vsnprintf(text, sizeof text, format, args);
  send(text);
}

void PrintMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatAndSend(ZELVD_LogMessage, format, args);
  va_end(args);
}

void PrintError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatAndSend(ZELVD_ShowErrorBox, format, args);
  va_end(args);
}

// ---- Start and shutdown --------------------------------------------------------------------

static void SetCpuRamRecord(uint8_t* ram) {
  for (StateVar* v = CpuRegisterStateTable; v->pointer || v->tag; v++)
    if (v->tag && std::strcmp(v->tag, "RAM") == 0) v->pointer = ram;
}

int32_t InitCore() {
  // A second instance finds "zelv.GameMemBlock" taken and keeps both its cartridge RAM and
  // its work RAM private, so the two consoles never write into each other.
  GameMemBlock = CreateSharedBlock(&GameMemShared, "zelv.GameMemBlock", kGameMemBlockSize, 0);
  if (GameMemShared.kind == SHARED_MAPPING)
    SetRamBlock(CreateSharedBlock(&RamShared, "zelv.RAM", kRamSize, 0));
  else
    SetRamBlock(CreateHeapBlock(&RamShared, kRamSize));
  SetCpuRamRecord(RAM);
  // The input queue is shared with whoever made it: that is how outside programs feed input.
  BotInput = reinterpret_cast<uint32_t*>(
      CreateSharedBlock(&BotInputShared, "zelv.BotInput", kBotInputSize, 1));
  if (!GameMemBlock || !RAM || !BotInput) {
    PrintError("Error allocating memory!");
    ShutdownCore();
    return 0;
  }
  BotInput[0] = 0;
  if (!CreateFrameBuffers()) {
    ShutdownCore();
    return 0;
  }
  std::memset(&CoreSettings, 0, sizeof CoreSettings);
  CoreSettings.soundVolume = 100;
  CoreSettings.ntscFirstLine = 8;
  CoreSettings.palFirstLine = 0;
  CoreSettings.ntscLastLine = 231;
  CoreSettings.palLastLine = 239;
  BuildPpuTables();
  InitCpu();
  return 1;
}

void ShutdownCore() {
  DestroyFrameBuffers();
  FreeGameGenieRom();
  ReleaseSharedBlock(&RamShared);
  ReleaseSharedBlock(&GameMemShared);
  ReleaseSharedBlock(&BotInputShared);
  SetRamBlock(nullptr);
  GameMemBlock = nullptr;
  BotInput = nullptr;
  SetCpuRamRecord(nullptr);
}

// ---- Close and load ------------------------------------------------------------------------

// Board hooks and the sound chip stay as they are: the next load clears them.
static void CloseCurrentGame() {
  if (!CurrentGame) return;
  if (NetplayActive) ZELVD_CloseNetplay();
  StopMovie();
  FreeMemory(CurrentGame->name);  // loaders make it with the core allocators or strdup
  CurrentGame->name = nullptr;
  if (CurrentGame->type != GAME_NSF) FlushCheats(nullptr, 0);
  if (GameCallback) GameCallback(3);
  ResetExState(nullptr, nullptr);
  ResetGameGenie();
  std::free(CurrentGame);
  CurrentGame = nullptr;
}

void CloseGame() { CloseCurrentGame(); }

static void ClearGameHooks() {
  ClearBoardHooks();
  ReleaseExpansionSound();
  Mmc5Rendering = 0;
  PaletteTableIndex = 0;
  for (int32_t& valid : RewindValid) valid = 0;
}

static int LoadInesGame(const char* path, GameStream* stream, int32_t guessPal) {
  return InesLoad(path, stream, guessPal);
}
static int LoadNsfGame(const char*, GameStream* stream, int32_t) { return NsfLoad(stream); }
static int LoadUnifGame(const char* path, GameStream* stream, int32_t) {
  return UnifLoad(path, stream);
}
static int LoadFdsGame(const char* path, GameStream* stream, int32_t) {
  return FdsLoad(path, stream);
}

GameLoader GameLoaders[kLoaderCount] = {LoadInesGame, LoadNsfGame, LoadUnifGame, LoadFdsGame};

static GameDescription* FailLoad() {
  std::free(CurrentGame);
  CurrentGame = nullptr;
  return nullptr;
}

GameDescription* LoadGame(const char* path, int32_t guessPalFromName) {
  ZELVD_SilenceSound();
  CloseCurrentGame();
  ClearGameHooks();

  auto* game = static_cast<GameDescription*>(std::calloc(1, sizeof(GameDescription)));
  if (!game) {
    PrintError("Error allocating memory!");
    return nullptr;
  }
  game->videoSystem = VIDEO_DEFAULT;
  game->portDevice[0] = game->portDevice[1] = game->expansionDevice = -1;
  CurrentGame = game;
  if (!path) path = "";

  PrintMessage("Loading %s...\n\n", path);
  // Every per-game file name is made from these parts, and GamePath keeps the path for the
  // movie code: a path that does not fit is refused rather than cut to another file's name.
  if (std::strlen(path) >= kPathBufferSize || !SplitGamePath(path)) {
    PrintError("The path of the file is too long: \"%s\"", path);
    return FailLoad();
  }
  char* ipsPath = MakeFilePath(PATH_IPS, 0, nullptr);
  GameStream* stream = OpenGameStream(path, ipsPath, "rb", nullptr);
  FreeMemory(ipsPath);
  if (!stream) {
    PrintError("Error opening \"%s\"!", path);
    return FailLoad();
  }
  int loaded = 0;
  for (GameLoader loader : GameLoaders) {
    // Each loader reads from the start, whatever the previous one read.
    SeekGameStream(stream, 0, 0);
    if (loader && loader(path, stream, guessPalFromName)) {
      loaded = 1;
      break;
    }
  }
  if (!loaded) {
    PrintError("An error occurred while loading the file.");
    CloseGameStream(stream);
    return FailLoad();
  }
  CloseGameStream(stream);

  ApplyVideoSystem();
  if (CurrentGame->type != GAME_NSF && CoreSettings.gameGenie) LoadGameGenieRom();
  PowerUpConsole();
  ScanStateSlots();
  ScanMovieSlots();
  if (CurrentGame->type != GAME_NSF) {
    LoadGamePalette();
    LoadCheats(nullptr);
  }
  SelectPalette();
  ClearMessage();
  std::snprintf(GamePath, sizeof GamePath, "%s", path);
  return CurrentGame;
}

// ---- Video system --------------------------------------------------------------------------

void ApplyVideoSystem() {
  int32_t pal = CoreSettings.pal;
  if (CurrentGame && CurrentGame->videoSystem == VIDEO_NTSC) pal = 0;
  if (CurrentGame && CurrentGame->videoSystem == VIDEO_PAL) pal = 1;
  PalEmulation = pal != 0;
  SetPpuVideoSystem(PalEmulation);
  SetupSound();
}

void SetPalMode(int32_t on) {
  CoreSettings.pal = on != 0;
  if (CurrentGame) {
    ApplyVideoSystem();
    SelectPalette();
  }
}

void SetGameGenieEnabled(int32_t on) { CoreSettings.gameGenie = on != 0; }

void SetSnapshotNaming(int32_t value) { CoreSettings.snapshotNames = value; }

// The range comes from the configuration file: keep 0 <= first <= last <= 239 so that the
// screenshot and the overlays placed above the last line stay inside the picture.
static int32_t ClampLine(int32_t line, int32_t low) { return line < low ? low : (line > 239 ? 239 : line); }

void SetScanlineRanges(int32_t ntscFirst, int32_t ntscLast, int32_t palFirst, int32_t palLast) {
  ntscFirst = ClampLine(ntscFirst, 0);
  ntscLast = ClampLine(ntscLast, ntscFirst);
  palFirst = ClampLine(palFirst, 0);
  palLast = ClampLine(palLast, palFirst);
  CoreSettings.ntscFirstLine = ntscFirst;
  CoreSettings.ntscLastLine = ntscLast;
  CoreSettings.palFirstLine = palFirst;
  CoreSettings.palLastLine = palLast;
  CoreSettings.firstLine = PalEmulation ? palFirst : ntscFirst;
  CoreSettings.lastLine = PalEmulation ? palLast : ntscLast;
}

int32_t GetScanlineRange(int32_t* first, int32_t* last) {
  if (first) *first = CoreSettings.firstLine;
  if (last) *last = CoreSettings.lastLine;
  return PalEmulation ? 1 : 0;
}

uint32_t GetFrameRate() { return PalEmulation ? kFrameRatePal : kFrameRateNtsc; }

// ---- Power-on and reset --------------------------------------------------------------------

static void PowerCheatPages() {
  ClearCheatPageMap();
  RegisterCheatRam(2, 0x0000, RAM);
}

// Work RAM at power-on as the console's chips tend to come up; some games read it before
// writing (a test ROM checks this pattern).
static void PowerRamFill() {
  for (uint32_t i = 0; i < kRamSize; i++) RAM[i] = (i & 4) ? 0xFF : 0x00;
}

static void PowerGame() {
  if (GameCallback) GameCallback(2);
}

static void PowerVs() {
  if (CurrentGame && CurrentGame->type == GAME_VSUNI) VsPower();
}

static void PowerCpu() {
  CpuTimestampBase = 0;
  PowerUpCpu();
}

// The order matters: boards install their handlers over those of the console's chips, and
// the substitute cheats go last, over whatever handlers stand.
void (*PowerOnSteps[kPowerOnStepCount])() = {
    PowerCheatPages, PowerUpGameGenie, PowerRamFill, ResetHandlerTables, InputPower, ApuPower,
    PpuPower,        PowerGame,        PowerVs,      PowerCpu,           InstallSubstituteCheats,
};

void PowerUpConsole() {
  if (!SuppressMoviePowerEvent) MovieRecordCommand(2);
  if (!CurrentGame) return;
  for (auto step : PowerOnSteps)
    if (step) step();
  ClearBackBuffer();
}

void ResetConsole() {
  MovieRecordCommand(1);
  if (!CurrentGame) return;
  if (GameCallback) GameCallback(1);
  ResetApu();
  PpuReset();
  RequestCpuReset();
  ClearBackBuffer();
}

void RequestResetOrPower(int32_t power) {
  int32_t mode = GetMovieMode();
  if (mode < 0 || (mode > 0 && MovieReadOnly)) {
    // A movie restarts from its own beginning instead of being cut by a reset: the file it
    // was started from, not the selected slot's.
    PlayMovie(LastMoviePath[0] ? LastMoviePath : nullptr, MovieReadOnly, 0);
    if (GetMovieMode() != 0) return;
  }
  if (power == 1)
    CmdPower();
  else
    CmdReset();
}

// ---- One frame -----------------------------------------------------------------------------

int (*RunPpuFrameStep)(int skip) = PpuRunFrame;
int32_t (*FlushSoundStep)() = ApuFlushFrame;

void EmulateOneFrame(uint8_t** frame, int32_t** sound, int32_t* count, int32_t skip) {
  ZELVD_RunBasicBotFrame();
  RunBotInputQueue();

  if (PauseFlags & PAUSE_FRAME_ADVANCE) {
    PauseFlags &= ~PAUSE_PAUSED;
  } else if ((PauseFlags & PAUSE_PAUSED) || IsBotInputEnabled()) {
    // No time passes: the last frame is shown again with fresh overlays.
    RestoreBackBuffer();
    PutFrame();
    *frame = XBuf;
    *sound = SoundBuffer;
    *count = 0;
    return;
  }

  ZELVD_RunMacroFrame();
  ApplyMacroInput();
  if (!IsBotInputEnabled()) {
    StepAutofire();
    StepRewind();
  }
  ReadControllers();
  if (GameGenieState != 1) ApplyRamCheats();
  PrepareFrameBuffer(skip);
  RunPpuFrameStep(skip);
  int32_t samples = FlushSoundStep();
  CpuTimestampBase += CpuTimestamp;
  CpuTimestamp = 0;

  *count = samples;
  *frame = skip ? nullptr : XBuf;
  *sound = SoundBuffer;
  if (PauseFlags & PAUSE_FRAME_ADVANCE) {
    PauseFlags = PAUSE_PAUSED;  // the advance is used up
    if (MuteFrameAdvance) *count = 0;
  }
}
