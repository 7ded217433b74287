// The driver functions the core calls for messages and files. Only the program links this
// file; the Wine-run tests reach the same services by their own names beside the native
// test double.
#include "core/driver.h"
#include "drivers/windows/frontend.h"

FILE* ZELVD_OpenFile(const char* path, const char* mode) { return OpenFileMakingDirs(path, mode); }
void ZELVD_LogMessage(const char* text) { LogMessageText(text); }
void ZELVD_ShowErrorBox(const char* text) { ShowErrorBoxText(text); }
