// The cheat dialog "ADDCHEAT": the memory search with its paged result list on the left, the
// game's cheat list with the fields of one cheat on the right.
#pragma once

#include <cstdint>

#include "drivers/windows/app/frontend.h"

// Search settings kept across openings of the dialog.
extern int32_t CheatSearchMode;  // 0-5
extern uint8_t CheatSearchV1;
extern uint8_t CheatSearchV2;

// Refuses without a game or with an NSF (error box); otherwise runs the dialog modally.
void OpenCheatDialog(HWND owner);
// Adds a RAM-write cheat and confirms it in a message box.
void ShowCheatAddedBox(HWND owner, const char* name, uint32_t address, uint8_t value);

// Field parsing: 1 with the value, 0 for text that is not a valid entry.
int32_t ParseCheatAddress(const char* text, uint32_t* address);  // 1-4 hex digits
int32_t ParseCheatByte(const char* text, uint8_t* value);        // decimal 0-255
int32_t ParseCheatInt(const char* text, int32_t* value);         // decimal; empty gives -1
// Field text: "%04X", "%03d", "%d" (nothing for -1); buffers of at least 12 bytes.
void FormatCheatAddress(char* text, uint32_t address);
void FormatCheatByte(char* text, uint8_t value);
void FormatCheatInt(char* text, int32_t value);

// ---- Shared by the dialog's files ----------------------------------------------------------
// The open dialog (null while closed) and its search pane.
extern HWND CheatDialog;
extern int32_t CheatResultsFocused;  // the result list has the keyboard focus
void RefreshSearchResults(HWND dialog);
// A WM_VSCROLL request (SB_*) from the result list's scroll bar.
void ScrollSearchResults(HWND dialog, int32_t request, int32_t thumb);
// WM_VKEYTOITEM from the result list: -2 consumed, -1 the list's own handling.
INT_PTR ResultListKey(HWND dialog, int32_t key, int32_t row);
// The search buttons, radio buttons and V1/V2 fields; 1 when the command was theirs.
int32_t SearchCommand(HWND dialog, int32_t id, int32_t code);
void InitSearchPane(HWND dialog);
