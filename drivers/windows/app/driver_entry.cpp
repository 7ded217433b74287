// The driver functions the core calls for messages and files. Only the program links this
// file; the Wine-run tests reach the same services by their own names beside the native
// test double.
#include "core/machine/driver.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/app/main_loop.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/netplay/netplay.h"
#include "drivers/windows/app/pacing.h"
#include "drivers/windows/sound/sound.h"
#include "drivers/windows/video/video.h"

FILE* ZELVD_OpenFile(const char* path, const char* mode) { return OpenFileMakingDirs(path, mode); }
void ZELVD_LogMessage(const char* text) { LogMessageText(text); }
void ZELVD_ShowErrorBox(const char* text) { ShowErrorBoxText(text); }

// Sound output and pacing (drivers/windows/sound/sound.h, drivers/windows/app/pacing.h).
int32_t EmulationSpeed = kNormalSpeed;
int32_t SampleShift = 1;
void ZELVD_SilenceSound() { SilenceSound(); }
void ZELVD_ToggleSoundMute() { ToggleSoundMute(); }
void ZELVD_ChangeVolume(int command) { ChangeVolume(command); }
void ZELVD_SetSpeed(int command) { SetSpeed(command); }

// Video output (drivers/windows/video/video.h).
void ZELVD_SetPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b) { SetColorPaletteEntry(index, r, g, b); }
void ZELVD_GetPaletteEntry(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b) { GetColorPaletteEntry(index, r, g, b); }
void ZELVD_BlitFrame(const uint8_t* frame) { BlitVideoFrame(frame); }

// Input devices (drivers/windows/input/input.h).
void ZELVD_ApplyInputDevices(GameDescription* game) { ApplyInputDevices(game); }
void ZELVD_BindInputBuffers() { BindInputBuffers(); }

// Main window and main loop (drivers/windows/app/main_window.h, drivers/windows/app/main_loop.h).
void ZELVD_ProcessWindowEvents() { ProcessWindowEvents(); }
void ZELVD_ToggleHideMenu() { ToggleMenuBar(); }
void ZELVD_PromptSaveState() { PromptSaveStateFile(); }
void ZELVD_PromptLoadState() { PromptLoadStateFile(); }
int ZELVD_GetStatusIcon() { return StatusIcon; }
void ZELVD_FlipStatusIcon() {
  StatusIcon = StatusIcon ? 0 : 1;
  UpdateMenuChecks();
}

// The netplay client (drivers/windows/netplay/netplay.h).
int ZELVD_SendNetData(const uint8_t* data, uint32_t length) { return SendNetData(data, length); }
int ZELVD_ReceiveNetData(uint8_t* buffer, uint32_t length) { return ReceiveNetData(buffer, length); }
void ZELVD_CloseNetplay() { CloseNetplayConnection(); }
void ZELVD_ShowNetplayText(const char* text) { AddNetplayLogLine(text); }
