// The configuration dialogs' values: typed numbers, the closing rules of the video and
// directory dialogs, sound rates and qualities, and the user palette file.
#include "drivers/common/settings/config_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "drivers/common/settings/directories.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/common/video/window_geometry.h"

namespace {

// Scanlines are numbered from 0, so 239 is the last of 240. HoldLines applies this limit to the
// NTSC and PAL ranges alike.
constexpr int32_t kLastDrawableLine = 239;
// Upper limit shared by window scales and aspect factors; only the lower limit differs, and the
// caller passes it.
constexpr double kMaxFactor = 100.0;

// Needs low <= high: low is tested first, so with crossed limits the result could lie above high.
int32_t Hold(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// Any non-zero `on` sets the bit; the other bits of the word are kept.
void SetBit(int32_t& word, int32_t bit, int32_t on) { word = on ? (word | bit) : (word & ~bit); }

// Lines at least 0, a last line at most 239; a first line past its last line takes the last
// line's value.
void HoldLines(int32_t first, int32_t last, int32_t& firstOut, int32_t& lastOut) {
  // The last line is held first because it then serves as the upper limit of the first. A typed
  // 100 to 50 becomes 50 to 50, and 250 to 300 becomes 239 to 239.
  last = Hold(last, 0, kLastDrawableLine);
  first = Hold(first, 0, last);
  firstOut = first;
  lastOut = last;
}

// Whether a directory field holds just what it was opened with for the stored override.
bool FieldShowsStored(const char* stored, const char* text) {
  // An unset override counts as an empty field, so leaving it empty is no change.
  const char* shown = stored ? stored : "";
  size_t length = std::strlen(text);
  size_t shownLength = std::strlen(shown);
  // Only the part the field could show is compared. A stored path of 3000 characters matches a
  // field holding its first 2047, and the caller then keeps all 3000.
  if (shownLength > kDirectoryFieldChars) shownLength = kDirectoryFieldChars;
  return length == shownLength && std::memcmp(shown, text, length) == 0;
}

}  // namespace

// ---- Numbers typed into fields ---------------------------------------------------------------

void FormatDialogNumberText(double value, char* out, uint32_t size) {
  // With no room even for the NUL, out is left untouched; otherwise snprintf cuts the text to fit
  // and ends it.
  if (size == 0) return;
  std::snprintf(out, size, "%.6f", value);
}

// Null, empty and non-numeric text all give 0. Text after a number is ignored, so "12abc" gives
// 12, and "1.234567" is read as "1.23456".
double ParseDialogNumber(const char* text) {
  // strncpy adds no NUL when text has 7 or more characters; the zeroed extra byte ends the string
  // for sscanf.
  char head[kDialogNumberChars + 1] = {};
  if (text) std::strncpy(head, text, kDialogNumberChars);
  double value = 0.0;
  if (std::sscanf(head, "%lf", &value) != 1) return 0.0;
  return value;
}

double HoldDialogFactor(double value, double low) {
  // This test must come first: NaN fails both comparisons below and would be returned unchanged.
  // Infinity also becomes 1.0 here, not the upper limit.
  if (!std::isfinite(value)) return 1.0;
  if (value < low) return low;
  if (value > kMaxFactor) return kMaxFactor;
  return value;
}

int32_t HoldCustomModeNumber(int32_t value) { return Hold(value, 0, kMaxCustomModeNumber); }

// ---- Video -----------------------------------------------------------------------------------

int32_t VideoBitsFromSelection(int32_t selection) { return Hold(selection, 0, 3) * 8 + 8; }

// Inverse of VideoBitsFromSelection for the four listed depths: 24 gives 2, and 2 gives 24 again.
// A stored 0 gives -1, held to entry 0.
int32_t VideoBitsSelection(int32_t bits) { return Hold(bits / 8 - 1, 0, 3); }

VideoDialogValues VideoDialogFromSettings() {
  VideoDialogValues v = {};
  v.mode = VideoModeIndex;
  // The current FullScreen is not copied. ApplyVideoDialog stores this field, so closing the
  // dialog with the box still cleared sets FullScreen to 0.
  v.fullScreen = 0;
  v.fullScreenOnLoad = (EmuOptions & EOPT_FULLSCREEN_ON_LOAD) != 0;
  v.windowedSync = WindowedSync;
  v.fullScreenSync = FullScreenSync;
  v.clipSides = (EmuOptions & EOPT_CLIP_SIDES) != 0;
  v.noAccelWindowed = (DisableVideoAccel & 0x1) != 0;
  v.noAccelFullScreen = (DisableVideoAccel & 0x2) != 0;
  v.width = CustomVideoMode[0];
  v.height = CustomVideoMode[1];
  v.bitsSelection = VideoBitsSelection(CustomVideoMode[2]);
  v.stretch = (CustomVideoMode[3] & VMODE_STRETCHED) != 0;
  v.xscale = CustomVideoMode[4];
  v.yscale = CustomVideoMode[5];
  v.customSpecial = CustomModeSpecial;
  v.integralScale = (EmuOptions & EOPT_FORCE_INTEGRAL_SCALE) != 0;
  v.aspectCorrection = (EmuOptions & EOPT_FORCE_ASPECT) != 0;
  v.windowedSpecial = WindowedSpecial;
  v.scaleX = WindowScaleX;
  v.scaleY = WindowScaleY;
  v.aspectW = AspectWidth;
  v.aspectH = AspectHeight;
  v.lines[0] = FirstLineNtsc;
  v.lines[1] = LastLineNtsc;
  v.lines[2] = FirstLinePal;
  v.lines[3] = LastLinePal;
  v.noSpriteLimit = (EmuOptions & EOPT_NO_SPRITE_LIMIT) != 0;
  return v;
}

// Passes the four line settings on as they stand, so they must be in range already;
// ApplyVideoDialog runs HoldLines on them first.
void ApplyScanlineRanges() {
  SetScanlineRanges(FirstLineNtsc, LastLineNtsc, FirstLinePal, LastLinePal);
  RefreshDrawnLines();
}

void ApplyVideoDialog(const VideoDialogValues& v) {
  SetBit(EmuOptions, EOPT_CLIP_SIDES, v.clipSides);
  SetBit(EmuOptions, EOPT_NO_SPRITE_LIMIT, v.noSpriteLimit);
  HoldLines(v.lines[0], v.lines[1], FirstLineNtsc, LastLineNtsc);
  HoldLines(v.lines[2], v.lines[3], FirstLinePal, LastLinePal);
  ApplyScanlineRanges();
  // Only the stretch bit changes; the other flags in this word survive the dialog.
  SetBit(CustomVideoMode[3], VMODE_STRETCHED, v.stretch);
  VideoModeIndex = Hold(v.mode, 0, kVideoModeCount - 1);
  CustomVideoMode[0] = HoldCustomModeNumber(v.width);
  CustomVideoMode[1] = HoldCustomModeNumber(v.height);
  CustomVideoMode[2] = VideoBitsFromSelection(v.bitsSelection);
  CustomVideoMode[4] = HoldCustomModeNumber(v.xscale);
  CustomVideoMode[5] = HoldCustomModeNumber(v.yscale);
  CustomModeSpecial = Hold(v.customSpecial, SPECIAL_NONE, SPECIAL_SCALE3X);
  WindowedSpecial = Hold(v.windowedSpecial, SPECIAL_NONE, SPECIAL_SCALE3X);
  // Rebuilt from zero, unlike the SetBit words, so no bit other than these two remains.
  DisableVideoAccel = (v.noAccelWindowed ? 0x1 : 0) | (v.noAccelFullScreen ? 0x2 : 0);
  FullScreen = v.fullScreen ? 1 : 0;
  SetBit(EmuOptions, EOPT_FULLSCREEN_ON_LOAD, v.fullScreenOnLoad);
  SetBit(EmuOptions, EOPT_FORCE_INTEGRAL_SCALE, v.integralScale);
  SetBit(EmuOptions, EOPT_FORCE_ASPECT, v.aspectCorrection);
  WindowScaleX = HoldDialogFactor(v.scaleX, 0.1);
  WindowScaleY = HoldDialogFactor(v.scaleY, 0.1);
  AspectWidth = HoldDialogFactor(v.aspectW, 0.01);
  AspectHeight = HoldDialogFactor(v.aspectH, 0.01);
  // Keep this after the option bits and all four factors are stored, so that it works on the new
  // values.
  NormalizeWindowScale(0);
  WindowedSync = Hold(v.windowedSync, 0, 2);
  FullScreenSync = Hold(v.fullScreenSync, 0, 3);
}

// ---- Sound -----------------------------------------------------------------------------------

const int32_t kDialogSoundRates[kDialogSoundRateCount] = {11025, 22050, 44100, 48000, 96000};

// The range check also covers an index of -1, which gives 0 rather than a read before the array.
int32_t SoundRateFromIndex(int32_t index) {
  return index >= 0 && index < kDialogSoundRateCount ? kDialogSoundRates[index] : 0;
}

// The search starts at 1 because entry 0 is also the fallback. A rate not in the list, such as
// 32000, shows as the first entry and converts back to 11025.
int32_t SoundRateIndex(int32_t rate) {
  for (int32_t i = 1; i < kDialogSoundRateCount; i++)
    if (kDialogSoundRates[i] == rate) return i;
  return 0;
}

// Examples: quality 2 at 22050 Hz becomes 0, and quality 5 at 48000 Hz becomes 2.
int32_t QualityForRate(int32_t quality, int32_t rate) { return rate < 44100 ? 0 : Hold(quality, 0, 2); }

// ---- Directories -----------------------------------------------------------------------------

void ApplyDirectoryDialog(const char* const texts[6], int32_t snapshotNaming) {
  SetBit(EmuOptions, EOPT_SNAPSHOT_GAME_NAME, snapshotNaming);
  // Must run before the loop, while OverrideDirs still tells which kinds were using a default
  // sub-directory.
  RemoveDefaultDirectories();
  // The core holds the override strings: the old ones are freed only once it has the new.
  char* old[kOverrideKeyCount];
  for (int i = 0; i < kOverrideKeyCount; i++) {
    old[i] = OverrideDirs[i];
    const char* text = texts[i] ? texts[i] : "";
    // Swaps the field's text for the stored string, so the copy below is taken from the full path.
    if (FieldShowsStored(old[i], text)) text = old[i] ? old[i] : "";
    // Even an unchanged override needs a fresh copy, because every old string is freed at the end.
    // Empty text becomes null, which WriteConfigTable skips, so no record is saved for it.
    OverrideDirs[i] = *text ? CopyText(text) : nullptr;
  }
  // From here on the new overrides count: defaults are created for the kinds now unset, then the
  // core gets the new pointers.
  CreateDefaultDirectories();
  ApplyDirectories();
  // Entries that were unset are null, which free accepts.
  for (char* s : old) std::free(s);
}

// ---- Palette ---------------------------------------------------------------------------------

int32_t LoadPaletteFromPath(const char* path) {
  FILE* file = ZELVD_OpenFile(path, "rb");
  if (!file) {
    ZELVD_ShowErrorBox("Error opening palette file!");
    return 0;
  }
  uint8_t bytes[kPaletteBytes];
  // count may be less than the buffer. Only that many bytes are copied below, so 96 bytes replace
  // the first 32 colours of three bytes each.
  size_t count = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  std::memcpy(CustomPaletteSetting, bytes, count);
  SetCustomPalette(CustomPaletteSetting);
  // Set only after a successful open; a failed one returns earlier with the palette and options
  // unchanged.
  EmuOptions |= EOPT_CUSTOM_PALETTE;
  return 1;
}
