// The boundary between the console core and a front end. The core calls these functions
// and reads these globals; the Windows front end implements them, and the native test
// double (tests/support) stands in for it in the core's suites.
#pragma once

#include <cstdint>
#include <cstdio>

struct GameDescription;

// Files: every file the core opens goes through here. Directories along the path exist
// after a successful open for writing.
FILE* ZELVD_OpenFile(const char* path, const char* mode);

// Messages: appended to the log unchanged apart from line ends; the error box also logs the
// text with a line end and returns once the user closed it.
void ZELVD_LogMessage(const char* text);
void ZELVD_ShowErrorBox(const char* text);

// Sound, speed and palette.
void ZELVD_SilenceSound();
void ZELVD_SetSpeed(int command);      // 0 slowest, 1 slower, 2 normal, 3 faster, 4 fastest
void ZELVD_ChangeVolume(int direction);  // 1 louder, -1 softer, 0 normal
void ZELVD_SetPaletteEntry(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
void ZELVD_GetPaletteEntry(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b);

// Video.
int ZELVD_GetStatusIcon();
void ZELVD_BlitFrame(const uint8_t* frame);
void ZELVD_ProcessWindowEvents();
void ZELVD_RefreshPpuView(int copyPatterns);

// Input devices.
void ZELVD_ApplyInputDevices(GameDescription* game);
void ZELVD_BindInputBuffers();

// Netplay connection.
int ZELVD_SendNetData(const uint8_t* data, uint32_t length);
int ZELVD_ReceiveNetData(uint8_t* buffer, uint32_t length);
void ZELVD_CloseNetplay();
void ZELVD_ShowNetplayText(const char* text);

// Tool windows that take part in each frame.
void ZELVD_RunBasicBotFrame();
void ZELVD_RunMacroFrame();
void ZELVD_RecordMacroInput(uint8_t pad1, uint8_t pad2);
void ZELVD_SaveMacroState(int slot);
int ZELVD_LoadMacroState(int slot);  // -1 to proceed, else macro number + 1 (0 none)

// AVI recording.
void ZELVD_WriteAviFrame(const uint8_t* frame);
void ZELVD_WriteAviAudio(const void* samples, int32_t count);
int ZELVD_IsAviRecording();

// Handlers of the core's command table that belong to the front end.
void ZELVD_ToggleHideMenu();
void ZELVD_PressTurbo();
void ZELVD_ReleaseTurbo();
void ZELVD_PromptSaveState();
void ZELVD_PromptLoadState();
void ZELVD_PromptRecordMovie();
void ZELVD_PromptReplayMovie();
void ZELVD_FlipStatusIcon();
void ZELVD_ToggleSoundMute();
void ZELVD_PromptRecordAvi();
void ZELVD_StopAviRecording();

// Front-end globals the core reads or writes.
extern int32_t EmulationSpeed;  // read by the movie's frame display
extern int32_t SampleShift;     // 16- or 8-bit samples for the AVI writer
extern int32_t MacroInputReady;  // set by the macro editor, cleared by the input update
extern uint16_t MacroInputPad1;  // macro input word: pad bits, bit 8 random, bit 15 pause
extern uint16_t MacroInputPad2;
