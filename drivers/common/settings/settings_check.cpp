// Loading and saving the main settings, and the pass that puts values read from the file
// back in range: the file is outside input, and these values index tables and size buffers.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/movie/movie.h"
#include "drivers/common/input/hotkeys.h"
#include "drivers/common/settings/config_rules.h"
#include "drivers/common/settings/settings.h"

// Filled only by reading an older file (settings.cpp).
extern char* ClearTextNetPassword;

namespace {

struct BindingSet {
  InputBinding* bindings;
  uint32_t count;
};

const BindingSet kBindingSets[] = {
    {&PowerPadBindings[0][0], 24},     {QuizKingBindings, 6},
    {FamilyTrainerBindings, 12},       {HyperShotBindings, 4},
    {MahjongBindings, 21},             {&GamePadBindings[0][0], 40},
    {FamilyKeyboardBindings, 72},      {SuborKeyboardBindings, 96},
};
constexpr uint32_t kAllBindings = 24 + 6 + 12 + 4 + 21 + 40 + 72 + 96;

// The bindings, tint and hue as they stood before the file was read: what a damaged value
// falls back to (the tint and hue start as the core's own).
InputBinding DefaultBindings[kAllBindings];
int32_t DefaultTint;
int32_t DefaultHue;

void SnapshotDefaults() {
  InputBinding* out = DefaultBindings;
  for (const BindingSet& set : kBindingSets) {
    std::memcpy(out, set.bindings, set.count * sizeof(InputBinding));
    out += set.count;
  }
  DefaultTint = NtscTintSetting;
  DefaultHue = NtscHueSetting;
}

bool BindingValid(const InputBinding& b) {
  if (b.count > kMaxBindingEntries) return false;
  for (uint32_t i = 0; i < b.count; i++)
    if (b.type[i] == 0 && b.code[i] >= kKeyCodeCount) return false;
  return true;
}

void ValidateBindings() {
  const InputBinding* defaults = DefaultBindings;
  for (const BindingSet& set : kBindingSets) {
    for (uint32_t i = 0; i < set.count; i++)
      if (!BindingValid(set.bindings[i])) set.bindings[i] = defaults[i];
    defaults += set.count;
  }
}

void Clamp(int32_t& value, int32_t low, int32_t high, int32_t fallback) {
  if (value < low || value > high) value = fallback;
}

// Window and aspect factors multiply the picture size; NaN, infinities, zero or negative
// and absurdly large factors would make window sizes meaningless or overflow them.
void CheckScale(double& value) {
  if (!std::isfinite(value) || value <= 0.0 || value > 100.0) value = 1.0;
}

void CheckLines(int32_t& first, int32_t& last, int32_t firstDefault, int32_t lastDefault) {
  if (first < 0 || first > 239 || last < 0 || last > 239 || first > last) {
    first = firstDefault;
    last = lastDefault;
  }
}

void FreeString(char*& s) {
  std::free(s);
  s = nullptr;
}

// The palette dialog's sliders run 0-128.
constexpr int32_t kMaxTintHue = 128;
// The sound dialog's volume slider runs 0-150.
constexpr int32_t kMaxSoundVolume = 150;

}  // namespace

void ValidateSettings() {
  Clamp(VideoModeIndex, 0, 10, 0);
  Clamp(WindowedSpecial, 0, 4, 0);
  Clamp(CustomModeSpecial, 0, 4, 0);
  CheckLines(FirstLineNtsc, LastLineNtsc, 8, 231);
  CheckLines(FirstLinePal, LastLinePal, 0, 239);
  if (SoundRate != 0 && (SoundRate < 8000 || SoundRate > 96000)) SoundRate = 44100;
  Clamp(SoundQuality, 0, 2, 0);
  Clamp(SoundBufferTime, 15, 200, 50);
  Clamp(SoundVolume, 0, kMaxSoundVolume, 100);
  Clamp(NtscTintSetting, 0, kMaxTintHue, DefaultTint);
  Clamp(NtscHueSetting, 0, kMaxTintHue, DefaultHue);
  Clamp(WindowedSync, 0, 2, 0);
  Clamp(FullScreenSync, 0, 3, 0);
  // The custom mode's width, height and scales: what the video dialog can hold.
  for (int word : {0, 1, 4, 5})
    Clamp(CustomVideoMode[word], 0, kMaxCustomModeNumber, kDefaultCustomVideoMode[word]);
  // An empty override names no folder: MakeFilePath would form paths at the drive root.
  for (char*& dir : OverrideDirs)
    if (dir && !*dir) FreeString(dir);
  Clamp(UserInputDevices[0], 0, 5, 1);  // PORT_NONE .. PORT_ARKANOID
  Clamp(UserInputDevices[1], 0, 5, 1);
  Clamp(UserInputDevices[2], 0, 13, 0);  // EXP_NONE .. EXP_TOPRIDER
  ValidateBindings();
  // A damaged hotkey (key code past 255, unknown modifier) is unbound rather than kept.
  for (int32_t& hotkey : ZELVD_CommandMapping) hotkey = UsableHotkey(hotkey);
  Clamp(AutoHoldKey, 0, kKeyCodeCount - 1, 0);
  Clamp(AutoHoldClearKey, 0, kKeyCodeCount - 1, 0);
  Clamp(NetLocalPlayers, 1, 4, 1);
  CheckScale(WindowScaleX);
  CheckScale(WindowScaleY);
  CheckScale(AspectWidth);
  CheckScale(AspectHeight);
}

void ReadMainConfig(const char* path) {
  SnapshotDefaults();
  LoadConfigFile(path, MainConfigTable);
  if (ClearTextNetPassword) {
    if (!NetPassword) {
      NetPassword = ClearTextNetPassword;
    } else {
      std::memset(ClearTextNetPassword, 0, std::strlen(ClearTextNetPassword));
      std::free(ClearTextNetPassword);
    }
    ClearTextNetPassword = nullptr;
  }
  ValidateSettings();
}

int32_t WriteMainConfig(const char* path) { return SaveConfigFile(path, MainConfigTable); }

void ResetSettings() {
  for (char*& s : RecentFiles) FreeString(s);
  for (char*& s : RecentDirs) FreeString(s);
  for (char*& s : OverrideDirs) FreeString(s);
  FreeString(GameFileDir);
  FreeString(NetGameKey);
  FreeString(NetPlayHost);
  FreeString(NetPlayNick);
  FreeString(NetPassword);
  FreeString(MemWatchDir);
  FreeString(BasicBotDir);
  ApplySettingDefaults();
}
