// The macro editor's portable half: the 100 macros of up to 999 frames of pad 1 and pad 2
// input, the ".zma" macro file, the edits of the frame list, the per-frame playback and
// recording step and the save-state slot records. The window (drivers/windows) shows and
// edits this state; the driver functions the core calls forward to the step and the slot
// hooks below.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kMacroCount = 100;
constexpr int32_t kMacroFrames = 999;  // frames 0 .. length, length at most kMacroLastFrame
constexpr int32_t kMacroLastFrame = 998;
constexpr int32_t kMacroNameSize = 32;  // 31 characters and the terminator
constexpr int32_t kMacroStateSlots = 10;

// Frame word: bits 0-7 A, B, Select, Start, Up, Down, Left, Right; bit 8 one random button
// (never Start, chosen by the core's input update); bit 15, only in MacroInputPad1, pauses
// the emulator after the last frame of a playback.
constexpr uint16_t kMacroRandomBit = 0x100;
constexpr uint16_t kMacroPauseBit = 0x8000;

// One macro, laid out as version-2 macro files store it (little-endian).
struct Macro {
  uint8_t disabled;           // 0 enabled
  char name[kMacroNameSize];  // NUL-terminated
  uint8_t padding1[3];
  int32_t shortcut;                  // keyboard scan code, 0 none; only stored and shown
  uint16_t length;                   // index of the last frame, at most kMacroLastFrame
  uint16_t frames[2][kMacroFrames];  // player 1, player 2
  uint8_t padding2[2];
};
static_assert(sizeof(Macro) == 4040, "version-2 macro files store 4,040-byte records");

// What a save-state slot remembers of the macro being recorded when the slot was saved.
struct MacroStateRecord {
  int32_t recording;
  int32_t macro;  // active macro number + 1, 0 none
  int32_t frameIndex;
  uint16_t length;
  uint16_t frames[2][kMacroFrames];
};

extern Macro Macros[kMacroCount];
extern MacroStateRecord MacroStateRecords[kMacroStateSlots];

// Editor state.
extern int32_t CurrentMacro;     // selected in the macro combo box, 0-99
extern int32_t ActiveMacro;      // being played or recorded, -1 before the first
extern int32_t MacroFrameIndex;  // frame the next step plays
extern int32_t MacroPlaying;     // also set while recording
extern int32_t MacroRecording;
extern int32_t MacroSkipPlayer[2];  // "disable": the player's words are neither played nor recorded
extern int32_t MacroEditedPlayer;   // 0 or 1: the player the frame list shows
extern int32_t MacroHoldCount;      // steps that play without advancing
extern int32_t PendingMacroShortcut;
extern int32_t MacroFrameAdvance;             // "Frame advance" checked
extern int32_t MacroPauseAfterPlayback;       // "Pause after playback" checked
extern int32_t MacroSelection[kMacroFrames];  // the frame list's selected frames
extern int32_t MacroSelectionCount;
extern uint16_t MacroClipboard[kMacroFrames];
extern int32_t MacroClipboardCount;

// What the step and the start and stop operations show in the window; any may be null
// (the window sets them while it exists).
struct MacroEditorView {
  void (*setTitle)(const char* title);
  void (*showRunState)();        // Play / Record buttons and the macro combo after a start or stop
  void (*showRecordedFrames)();  // length field and frame list during a frame-advance recording
  void (*refresh)();             // the whole window from the state
  int32_t (*cursorFrame)();      // the frame list's cursor
};
extern MacroEditorView MacroView;

constexpr const char* kMacroEditorTitle = "Macro Editor 0.0.3";

// ---- Data ------------------------------------------------------------------------------------

// Every macro and slot record emptied (a new editor window).
void ClearMacros();

// The frame list's line of frame (0-based) of a player: "%03d: ABsS^v<> R".
void FormatMacroFrameLine(const Macro& macro, int32_t player, int32_t frame, char* out, size_t size);
// The macro combo's item: "%i: %s %s" (number 1-100, name, "<key>" / "<KB: %d>" / ""), in
// parentheses for a disabled macro.
void FormatMacroComboItem(int32_t index, char* out, size_t size);
// The shortcut label: the key's name, "KB: %d" or "not assigned".
void FormatMacroShortcutLabel(int32_t shortcut, char* out, size_t size);

// ---- Edits of the frame list (player 0 or 1; sel holds count frame numbers) -------------------

// A blank frame at cursor; the length grows unless it is already above 997, else the last
// word falls off.
void InsertMacroFrame(Macro* macro, int32_t player, int32_t cursor);
// The selected words, in selection order, into the clipboard.
void CopyMacroFrames(const Macro& macro, int32_t player, const int32_t* sel, int32_t count);
// The selected frames removed (later words move up), or everything cleared when every frame
// is selected.
void DeleteMacroFrames(Macro* macro, int32_t player, const int32_t* sel, int32_t count);
// The clipboard inserted at cursor; words pushed past frame 998 are lost.
void PasteMacroFrames(Macro* macro, int32_t player, int32_t cursor);
void ClearMacroFrames(Macro* macro, int32_t player, const int32_t* sel, int32_t count);
// Both players' words 0 and the length 0.
void ClearAllMacroFrames(Macro* macro);
// Button box bit (0-8) now checked: set in every selected frame; now unchecked: flipped.
void ApplyMacroButton(Macro* macro, int32_t player, const int32_t* sel, int32_t count, int32_t bit,
                      int32_t checked);
// The length field's text: its number (first four characters) - 1, cut to 998, so "0" or an
// empty field gives 999 frames.
void SetMacroLengthFromText(Macro* macro, const char* text);
void CutMacroLength(Macro* macro);

// ---- The ".zma" file -------------------------------------------------------------------------

enum : int32_t {
  MACRO_FILE_OK = 0,
  MACRO_FILE_BAD_MAGIC = 1,  // not "ZMA\0", or too short for its version
  MACRO_FILE_BAD_VERSION = 2,
};
constexpr size_t kMacroFileSize = 5 + sizeof(Macros);  // version 2: 404,005 bytes

// Replaces Macros with the macros of a file image (versions 2, 1 and 0) and returns
// MACRO_FILE_OK; any other result leaves Macros as they were. Every name ends at byte 31,
// every length is cut to 998 and a shortcut that is no scan code becomes 0.
int32_t LoadMacroFileBytes(const uint8_t* data, size_t size);
// The version-2 image of Macros into out (kMacroFileSize bytes).
void StoreMacroFileBytes(uint8_t* out);
// Writes path through a temporary file; 0 (the old file untouched) on failure.
int32_t WriteMacroFile(const char* path);
// Reads path, reporting "Could not open file for reading.", "File format not recognized."
// or "File version not supported." through the error box. 1 when the window should show
// the macros again (everything but an unreadable file or a wrong magic).
int32_t ReadMacroFile(const char* path);

// ---- Playback and recording ------------------------------------------------------------------

// "Load a game first." without a game; else the emulator is paused exactly when "Frame
// advance" is checked and the current macro starts from frame 0.
void StartMacroPlayback();
void StopMacroPlayback();
// frame -1 takes the frame list's cursor; frames outside 0-998 start at 0.
void StartMacroRecording(int32_t frame);
void StopMacroRecording();
// Stops whichever runs (the window closing).
void StopMacroEditorRun();

// The per-frame step before the input update: hands the frame's words to the core through
// MacroInputReady / MacroInputPad1 / MacroInputPad2 and advances.
void RunMacroFrame();
// From the input update: ORs the pads just played into the frame before the index.
void RecordMacroInput(uint8_t pad1, uint8_t pad2);
// The slot hooks of the save states (slot 0-9).
void SaveMacroState(int32_t slot);
int32_t LoadMacroState(int32_t slot);  // -1 to go ahead, else the record's macro number + 1
