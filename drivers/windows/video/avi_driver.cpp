// The driver's AVI functions (the Wine-run tests take these from the test double and drive
// the recorder directly).
#include "core/machine/driver.h"
#include "drivers/windows/video/avi.h"

void ZELVD_WriteAviFrame(const uint8_t* frame) { WriteAviFrame(frame); }
void ZELVD_WriteAviAudio(const void* samples, int32_t count) { WriteAviAudio(samples, count); }
int ZELVD_IsAviRecording() { return IsAviRecording(); }
void ZELVD_PromptRecordAvi() { PromptRecordAvi(); }
void ZELVD_StopAviRecording() { StopAviRecording(); }
