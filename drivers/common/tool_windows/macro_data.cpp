// The macros, their frame-list texts and edits, and the ".zma" macro file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/states/save_state_files.h"
#include "drivers/common/input/binding_capture.h"
#include "drivers/common/tool_windows/macro_editor.h"

// Holds the macro table and converts it to window texts and to and from the macro file. A macro's
// length is the index of its last frame, so it has length + 1 frames, and the edits that move
// words cut the length to the limit first because they use it to bound their loops and copies.
// Copy and paste meet in the shared clipboard. Loading picks a record reader by version and then
// sanitizes each macro; saving writes version 2 through a temporary file.
Macro Macros[kMacroCount];
MacroStateRecord MacroStateRecords[kMacroStateSlots];

namespace {

constexpr char kMacroMagic[4] = {'Z', 'M', 'A', '\0'};

// Record layout of the older files: version 1 keeps 256 frames of both players, version 0
// only player 1's; the length is one byte at offset 40.
constexpr int32_t kOldFrames = 256;
// 42 bytes before the frames, 2 * 256 two-byte words and 2 bytes at the end: 42 + 1024 + 2.
constexpr size_t kV1RecordSize = 1068;
// The same with one player: 42 + 512 + 2.
constexpr size_t kV0RecordSize = 556;
// These offsets hold for all three versions and match the layout of Macro; only the frames and the
// width of the length differ.
constexpr size_t kOffsetName = 1;
constexpr size_t kOffsetShortcut = 36;
constexpr size_t kOffsetLength = 40;
constexpr size_t kOffsetFrames = 42;
constexpr size_t kV2RecordSize = sizeof(Macro);

// A macro read from a file is outside input: its fields are brought into range.
void SanitizeMacro(Macro* macro) {
  // A name from a file may fill all 32 bytes, and later text functions need a terminator.
  macro->name[kMacroNameSize - 1] = '\0';
  if (macro->shortcut < 0 || uint32_t(macro->shortcut) >= kKeyCodeCount) macro->shortcut = 0;
  CutMacroLength(macro);
}

// Reads field by field instead of copying the record, so the result does not depend on the host's
// byte order. The records follow a 5-byte header and so need not be aligned.
void ReadV2Record(const uint8_t* p, Macro* macro) {
  std::memset(macro, 0, sizeof(*macro));
  macro->disabled = p[0];
  std::memcpy(macro->name, p + kOffsetName, kMacroNameSize);
  macro->shortcut = int32_t(LoadLe32(p + kOffsetShortcut));
  macro->length = LoadLe16(p + kOffsetLength);
  // Player 2's words start after all 999 of player 1's, at offset 42 + 2 * 999 = 2040.
  for (int32_t player = 0; player < 2; player++)
    for (int32_t f = 0; f < kMacroFrames; f++)
      macro->frames[player][f] = LoadLe16(p + kOffsetFrames + 2 * size_t(player * kMacroFrames + f));
}

void ReadOldRecord(const uint8_t* p, int32_t players, Macro* macro) {
  // Clearing first leaves frames 256 and up blank, and for version 0 all of player 2's as well.
  std::memset(macro, 0, sizeof(*macro));
  macro->disabled = p[0];
  std::memcpy(macro->name, p + kOffsetName, kMacroNameSize);
  macro->shortcut = int32_t(LoadLe32(p + kOffsetShortcut));
  macro->length = p[kOffsetLength];
  for (int32_t player = 0; player < players; player++)
    for (int32_t f = 0; f < kOldFrames; f++)
      macro->frames[player][f] = LoadLe16(p + kOffsetFrames + 2 * size_t(player * kOldFrames + f));
}

// The record is zeroed first so that the padding bytes have a fixed value and equal macros give
// equal files.
void StoreV2Record(const Macro& macro, uint8_t* p) {
  std::memset(p, 0, kV2RecordSize);
  p[0] = macro.disabled;
  std::memcpy(p + kOffsetName, macro.name, kMacroNameSize);
  StoreLe32(p + kOffsetShortcut, uint32_t(macro.shortcut));
  StoreLe16(p + kOffsetLength, macro.length);
  for (int32_t player = 0; player < 2; player++)
    for (int32_t f = 0; f < kMacroFrames; f++)
      StoreLe16(p + kOffsetFrames + 2 * size_t(player * kMacroFrames + f), macro.frames[player][f]);
}

bool IsValidFrame(const Macro& macro, int32_t frame) { return frame >= 0 && frame <= macro.length; }

// The selected frames as a bitmap over 0 .. length (duplicates and frames past the end drop).
int32_t MarkSelection(const Macro& macro, const int32_t* sel, int32_t count, bool marked[kMacroFrames]) {
  // The array parameter is really a pointer, so its size has to be spelled out.
  std::memset(marked, 0, sizeof(bool) * kMacroFrames);
  int32_t n = 0;
  for (int32_t i = 0; i < count; i++) {
    // The range test must come before the lookup in marked. It bounds the index only if the length
    // was cut beforehand, as DeleteMacroFrames does.
    if (!IsValidFrame(macro, sel[i]) || marked[sel[i]]) continue;
    marked[sel[i]] = true;
    n++;
  }
  return n;
}

}  // namespace

// All zero bytes make a macro that is enabled, unnamed, without shortcut and one blank frame long.
void ClearMacros() {
  std::memset(Macros, 0, sizeof(Macros));
  std::memset(MacroStateRecords, 0, sizeof(MacroStateRecords));
}

void CutMacroLength(Macro* macro) {
  if (macro->length > kMacroLastFrame) macro->length = kMacroLastFrame;
}

// ---- Texts -----------------------------------------------------------------------------------

void FormatMacroFrameLine(const Macro& macro, int32_t player, int32_t frame, char* out, size_t size) {
  // Indexed by bit number, so the order must follow the frame word: 's' is Select and 'S' is
  // Start.
  static const char kButtons[8] = {'A', 'B', 's', 'S', '^', 'v', '<', '>'};
  // A frame outside the array shows as a blank line instead of being read.
  uint16_t word = (frame >= 0 && frame < kMacroFrames) ? macro.frames[player & 1][frame] : 0;
  char c[9];
  for (int32_t bit = 0; bit < 8; bit++) c[bit] = (word >> bit) & 1 ? kButtons[bit] : ' ';
  c[8] = (word & kMacroRandomBit) ? 'R' : ' ';
  std::snprintf(out, size, "%03d: %c%c%c%c%c%c%c%c %c", int(frame + 1), c[0], c[1], c[2], c[3], c[4], c[5],
                c[6], c[7], c[8]);
}

void FormatMacroShortcutLabel(int32_t shortcut, char* out, size_t size) {
  DescribeSingleKey(shortcut, out, uint32_t(size));
}

void FormatMacroComboItem(int32_t index, char* out, size_t size) {
  if (!size) return;
  // An index out of range thus yields an empty string.
  out[0] = '\0';
  if (index < 0 || index >= kMacroCount) return;
  const Macro& macro = Macros[index];
  char key[64] = "";
  if (macro.shortcut) {
    char name[56];
    DescribeSingleKey(macro.shortcut, name, sizeof(name));
    std::snprintf(key, sizeof(key), "<%s>", name);
  }
  char name[kMacroNameSize];
  std::memcpy(name, macro.name, sizeof(name));
  name[kMacroNameSize - 1] = '\0';
  std::snprintf(out, size, macro.disabled ? "(%i: %s %s)" : "%i: %s %s", int(index + 1), name, key);
}

// ---- Edits -----------------------------------------------------------------------------------

void InsertMacroFrame(Macro* macro, int32_t player, int32_t cursor) {
  CutMacroLength(macro);
  if (cursor < 0 || cursor > kMacroLastFrame) return;
  // At the limit the length stays, and the move below overwrites word 998.
  if (macro->length <= kMacroLastFrame - 1) macro->length++;
  uint16_t* words = macro->frames[player & 1];
  int32_t end = macro->length;  // words cursor .. end - 1 move to cursor + 1 .. end
  // Inserting at 2 with length 4 makes the length 5 and moves words 2 to 4 to 3 to 5. The ranges
  // overlap, hence memmove. A cursor at or past the end moves nothing.
  if (cursor < end) std::memmove(words + cursor + 1, words + cursor, sizeof(uint16_t) * size_t(end - cursor));
  words[cursor] = 0;
}

void CopyMacroFrames(const Macro& macro, int32_t player, const int32_t* sel, int32_t count) {
  // Emptied before the selection is checked, so copying without a valid frame leaves an empty
  // clipboard.
  MacroClipboardCount = 0;
  for (int32_t i = 0; i < count && MacroClipboardCount < kMacroFrames; i++) {
    if (sel[i] < 0 || sel[i] >= kMacroFrames) continue;
    MacroClipboard[MacroClipboardCount++] = macro.frames[player & 1][sel[i]];
  }
}

void DeleteMacroFrames(Macro* macro, int32_t player, const int32_t* sel, int32_t count) {
  CutMacroLength(macro);
  bool marked[kMacroFrames];
  int32_t removed = MarkSelection(*macro, sel, count, marked);
  if (removed == 0) return;
  uint16_t* words = macro->frames[player & 1];
  // There are length + 1 frames, so more than length removed means all of them. The length cannot
  // drop below 0, so one blank frame remains.
  if (removed > macro->length) {  // every frame
    std::memset(words, 0, sizeof(uint16_t) * size_t(macro->length + 1));
    macro->length = 0;
    return;
  }
  // Closes the gaps in place; the write index never passes the read index. With length 4 and
  // frames 1 and 3 removed, words 0, 2 and 4 move to 0, 1 and 2, words 3 and 4 become 0 and the
  // length becomes 2.
  int32_t to = 0;
  for (int32_t from = 0; from <= macro->length; from++)
    if (!marked[from]) words[to++] = words[from];
  for (int32_t f = to; f <= macro->length; f++) words[f] = 0;
  macro->length = uint16_t(macro->length - removed);
}

void PasteMacroFrames(Macro* macro, int32_t player, int32_t cursor) {
  CutMacroLength(macro);
  if (cursor < 0 || cursor > kMacroLastFrame || MacroClipboardCount <= 0) return;
  int32_t count = MacroClipboardCount > kMacroFrames ? kMacroFrames : MacroClipboardCount;
  // Added as int, since the sum can pass the limit: 900 + 200 gives 1100, which is then cut to
  // 998.
  int32_t grown = macro->length + count;
  macro->length = uint16_t(grown < kMacroLastFrame ? grown : kMacroLastFrame);
  uint16_t* words = macro->frames[player & 1];
  // The tail has to move before the clipboard is copied over it. Pasting 5 words at 990 keeps 999
  // - 990 - 5 = 4, so words 990 to 993 go to 995 to 998. A negative count must not reach the
  // size_t cast.
  int32_t kept = kMacroFrames - cursor - count;  // words from cursor that still fit
  if (kept > 0) std::memmove(words + cursor + count, words + cursor, sizeof(uint16_t) * size_t(kept));
  int32_t fit = kMacroFrames - cursor;
  std::memcpy(words + cursor, MacroClipboard, sizeof(uint16_t) * size_t(count < fit ? count : fit));
}

void ClearMacroFrames(Macro* macro, int32_t player, const int32_t* sel, int32_t count) {
  for (int32_t i = 0; i < count; i++)
    if (sel[i] >= 0 && sel[i] < kMacroFrames) macro->frames[player & 1][sel[i]] = 0;
}

void ClearAllMacroFrames(Macro* macro) {
  std::memset(macro->frames, 0, sizeof(macro->frames));
  macro->length = 0;
}

void ApplyMacroButton(Macro* macro, int32_t player, const int32_t* sel, int32_t count, int32_t bit,
                      int32_t checked) {
  // Bit 8 is the random button. Higher bits are refused, so the pause bit cannot get into a stored
  // frame.
  if (bit < 0 || bit > 8) return;
  uint16_t mask = uint16_t(1u << bit);
  for (int32_t i = 0; i < count; i++) {
    if (sel[i] < 0 || sel[i] >= kMacroFrames) continue;
    uint16_t& word = macro->frames[player & 1][sel[i]];
    // Unchecking flips each frame by itself, so in a mixed selection a frame without the button
    // gains it. A frame listed twice would flip back.
    word = checked ? uint16_t(word | mask) : uint16_t(word ^ mask);
  }
}

void SetMacroLengthFromText(Macro* macro, const char* text) {
  char digits[5] = {};
  // Copies at most four characters; the fifth byte stays 0 and ends the string.
  std::strncpy(digits, text ? text : "", 4);
  // "250" gives 249. "0" or text without a number gives -1, which wraps to 65535 in 16 bits and is
  // then cut to 998.
  macro->length = uint16_t(std::atoi(digits) - 1);
  CutMacroLength(macro);
}

// ---- The file --------------------------------------------------------------------------------

int32_t LoadMacroFileBytes(const uint8_t* data, size_t size) {
  // At least five bytes are needed before the magic and the version byte can be read.
  if (!data || size < 5 || std::memcmp(data, kMacroMagic, 4) != 0) return MACRO_FILE_BAD_MAGIC;
  uint8_t version = data[4];
  size_t recordSize;
  if (version == 2)
    recordSize = kV2RecordSize;
  else if (version == 1)
    recordSize = kV1RecordSize;
  else if (version == 0)
    recordSize = kV0RecordSize;
  else
    return MACRO_FILE_BAD_VERSION;
  // Checked before the first macro is written, so a short file changes nothing. Version 2 needs
  // 404,000 bytes after the header, version 1 106,800 and version 0 55,600; extra bytes are
  // ignored.
  if (size - 5 < recordSize * kMacroCount) return MACRO_FILE_BAD_MAGIC;  // cut short
  const uint8_t* p = data + 5;
  for (int32_t i = 0; i < kMacroCount; i++, p += recordSize) {
    if (version == 2)
      ReadV2Record(p, &Macros[i]);
    else
      ReadOldRecord(p, version == 1 ? 2 : 1, &Macros[i]);
    SanitizeMacro(&Macros[i]);
  }
  return MACRO_FILE_OK;
}

void StoreMacroFileBytes(uint8_t* out) {
  std::memcpy(out, kMacroMagic, 4);
  out[4] = 2;
  for (int32_t i = 0; i < kMacroCount; i++) StoreV2Record(Macros[i], out + 5 + size_t(i) * kV2RecordSize);
}

int32_t WriteMacroFile(const char* path) {
  auto* image = static_cast<uint8_t*>(AllocateOrReport(uint32_t(kMacroFileSize)));
  char* temporary = nullptr;
  FormatAlloc(&temporary, "%s.tmp", path);
  int32_t saved = 0;
  if (image && temporary) {
    StoreMacroFileBytes(image);
    if (FILE* out = ZELVD_OpenFile(temporary, "wb")) {
      saved = std::fwrite(image, 1, kMacroFileSize, out) == kMacroFileSize;
      // Buffered data may reach the disk only on closing, so a failed close counts as a failed
      // write.
      if (std::fclose(out) != 0) saved = 0;
      // The old file is replaced only once the temporary one is complete; on any failure the
      // temporary file is removed.
      if (saved) saved = ReplaceFileWithTemporary(temporary, path) != 0;
      if (!saved) RemoveCoreFile(temporary);
    }
  }
  FreeMemory(temporary);
  FreeMemory(image);
  return saved;
}

int32_t ReadMacroFile(const char* path) {
  FILE* in = ZELVD_OpenFile(path, "rb");
  if (!in) {
    ZELVD_ShowErrorBox("Could not open file for reading.");
    return 0;
  }
  // No version is longer than version 2; one byte more is never needed.
  auto* image = static_cast<uint8_t*>(AllocateOrReport(uint32_t(kMacroFileSize)));
  // The number of bytes actually read goes to the loader, which detects a file that is too short.
  size_t size = image ? std::fread(image, 1, kMacroFileSize, in) : 0;
  std::fclose(in);
  if (!image) return 0;
  int32_t result = LoadMacroFileBytes(image, size);
  FreeMemory(image);
  if (result == MACRO_FILE_BAD_MAGIC) {
    ZELVD_ShowErrorBox("File format not recognized.");
    return 0;
  }
  // Still returns 1, although the macros are unchanged in this case.
  if (result == MACRO_FILE_BAD_VERSION) ZELVD_ShowErrorBox("File version not supported.");
  return 1;
}
