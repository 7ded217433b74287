// Native stand-in for the front end's driver functions.
#include "support/driver_double.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "drivers/common/tool_windows/macro_editor.h"

namespace fs = std::filesystem;

namespace driver_double {

// Implements the driver functions the core calls: messages and AVI data are recorded in these
// globals for tests to read, simple queries are answered from them, and many other calls do
// nothing. Macro calls are passed on to the macro editor's functions. File opens reach the real
// file system, and the core is given a temporary base directory during static initialisation.
// Reset clears the globals declared here, but not the palette or the macro input.
std::vector<std::string> LogMessages;
std::vector<std::string> ErrorBoxes;
bool AviRecording = false;
std::vector<uint8_t> AviAudio;
bool KeepAviFrame = false;
std::vector<uint8_t> AviFrame;
int StatusIcon = 0;

namespace {
struct TempBase {
  std::string path;
  TempBase() {
    std::error_code ec;
    fs::path root = fs::temp_directory_path(ec);
    for (int i = 0;; i++) {
      fs::path candidate = root / ("zelvar-test-" + std::to_string(std::rand()) + "-" + std::to_string(i));
      // create_directory returns true only when it made the directory itself, so a name already
      // taken, perhaps by another test process, leads to the next candidate instead of a shared
      // folder.
      if (fs::create_directory(candidate, ec)) {
        path = candidate.string();
        break;
      }
    }
  }
  ~TempBase() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path, ec);
  }
};
}  // namespace

const std::string& BaseDir() {
  // A function-local static is built on the first call, so the path is ready even for the static
  // initialiser below, which runs before main.
  static TempBase base;
  return base.path;
}

// Like the front end, which takes the executable's folder at start-up, the stand-in gives the
// core its temporary base directory before any test runs, so per-game files (states, battery
// saves, snapshots) never land outside it. Tests may set their own.
static const bool BaseDirGiven = (SetBaseDir(BaseDir().c_str()), true);

// rom_harness::Load calls this, so a test has to set AviRecording, KeepAviFrame or StatusIcon
// after loading a game, or they are switched off again.
void Reset() {
  LogMessages.clear();
  ErrorBoxes.clear();
  AviRecording = false;
  AviAudio.clear();
  KeepAviFrame = false;
  AviFrame.clear();
  StatusIcon = 0;
}

}  // namespace driver_double

int32_t EmulationSpeed = 0;
int32_t SampleShift = 0;
int32_t MacroInputReady = 0;
uint16_t MacroInputPad1 = 0;
uint16_t MacroInputPad2 = 0;

FILE* ZELVD_OpenFile(const char* path, const char* mode) {
  std::string p(path);
  // Backslashes are turned into slashes so that paths written with Windows separators also open
  // where only the slash separates folders.
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string m(mode);
  // Missing folders are created just for modes with 'w' or 'a'. A mode such as "rb" or "r+b"
  // leaves the disk as it is, and opening a missing file returns null.
  if (m.find_first_of("wa") != std::string::npos) {
    fs::path parent = fs::path(p).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
  }
  return std::fopen(p.c_str(), mode);
}

void ZELVD_LogMessage(const char* text) { driver_double::LogMessages.emplace_back(text); }
void ZELVD_ShowErrorBox(const char* text) { driver_double::ErrorBoxes.emplace_back(text); }
void ZELVD_SilenceSound() {}
void ZELVD_SetSpeed(int) {}
void ZELVD_ChangeVolume(int) {}

static uint8_t PaletteEntries[256][3];
void ZELVD_SetPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) {
  PaletteEntries[index][0] = r;
  PaletteEntries[index][1] = g;
  PaletteEntries[index][2] = b;
}
void ZELVD_GetPaletteEntry(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = PaletteEntries[index][0];
  *g = PaletteEntries[index][1];
  *b = PaletteEntries[index][2];
}

int ZELVD_GetStatusIcon() { return driver_double::StatusIcon; }
void ZELVD_BlitFrame(const uint8_t*) {}
void ZELVD_ProcessWindowEvents() {}
void ZELVD_RefreshPpuView(int) {}
void ZELVD_ApplyInputDevices(GameDescription*) {}
void ZELVD_BindInputBuffers() {}
int ZELVD_SendNetData(const uint8_t*, uint32_t) { return 1; }
int ZELVD_ReceiveNetData(uint8_t*, uint32_t) { return 0; }
void ZELVD_CloseNetplay() {}
void ZELVD_ShowNetplayText(const char*) {}
void ZELVD_RunBasicBotFrame() {}
// The macro editor's portable half, as the program wires it (it does nothing until a
// macro plays or records).
void ZELVD_RunMacroFrame() { RunMacroFrame(); }
void ZELVD_RecordMacroInput(uint8_t pad1, uint8_t pad2) { RecordMacroInput(pad1, pad2); }
void ZELVD_SaveMacroState(int slot) { SaveMacroState(slot); }
int ZELVD_LoadMacroState(int slot) { return LoadMacroState(slot); }
void ZELVD_WriteAviFrame(const uint8_t* frame) {
  // The copy takes 65,536 bytes, more than the 61,440 of a 256 x 240 picture, so the caller's
  // buffer must be that long.
  if (driver_double::KeepAviFrame) driver_double::AviFrame.assign(frame, frame + 65536);
}
void ZELVD_WriteAviAudio(const void* samples, int32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(samples);
  // count is in samples, not bytes: 735 samples append 1470 bytes when SampleShift is set and 735
  // when it is 0.
  size_t size = static_cast<size_t>(count) * (SampleShift ? 2 : 1);
  driver_double::AviAudio.insert(driver_double::AviAudio.end(), bytes, bytes + size);
}
int ZELVD_IsAviRecording() { return driver_double::AviRecording ? 1 : 0; }
void ZELVD_ToggleHideMenu() {}
void ZELVD_PressTurbo() {}
void ZELVD_ReleaseTurbo() {}
void ZELVD_PromptSaveState() {}
void ZELVD_PromptLoadState() {}
void ZELVD_PromptRecordMovie() {}
void ZELVD_PromptReplayMovie() {}
void ZELVD_FlipStatusIcon() {}
void ZELVD_ToggleSoundMute() {}
void ZELVD_PromptRecordAvi() {}
void ZELVD_StopAviRecording() {}
