// The file dialogs of the tool windows that keep their own folder (Basic Bot, memory watch):
// each starts in the folder of the last file chosen there.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>

// Asks for a file to save into path (size bytes); a name given without an extension gets
// `extension` (".bot"). *folder is where the dialog starts and becomes the chosen file's
// folder (a malloc'ed string). False when the user cancels.
bool AskToolFileToSave(HWND owner, const char* title, const char* filter, const char* extension,
                       char** folder, char* path, uint32_t size);
// The same for a file to load, which must exist.
bool AskToolFileToLoad(HWND owner, const char* title, const char* filter, char** folder, char* path,
                       uint32_t size);
