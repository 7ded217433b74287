// SOUNDCONFIG: sound on or off, the output options, rate, quality, buffer length and
// volume, each applied at once; changes of the output format reopen the sound device.
// <windows.h> (through config_dialogs.h) before the common-control header.
// clang-format off
#include "drivers/windows/config/config_dialogs.h"
#include <commctrl.h>
// clang-format on

#include "core/apu/sound.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/config_rules.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/sound/sound.h"

// Every control acts on the running sound: a message changes a setting, passes it to the core or
// the device, and in most cases redraws the controls from the settings, so the window shows what
// was accepted and not just what was clicked. A new rate and four of the five option boxes close
// and reopen the device through ReopenSound; volume, quality and buffer length do not. Nothing
// waits for the window to close, so closing only destroys it and clears SoundConfigWindow.
HWND SoundConfigWindow = nullptr;

namespace {

constexpr int32_t kMaxVolume = 150;
// The position in the list is the value of SoundQuality itself.
const char* const kQualityNames[] = {"Low", "High", "Highest"};
// The order must match SoundRateFromIndex and SoundRateIndex, which translate between list
// positions and rates.
const char* const kRateNames[kDialogSoundRateCount] = {"11025", "22050", "44100", "48000", "96000"};

// The "soundoptions" check boxes; all but "Mute frame advance." change the output.
struct SoundBox {
  int id;
  int32_t bit;
  bool reopens;
};
const SoundBox kSoundBoxes[] = {
    {IDC_SOUND_8BIT, SOPT_FORCE_8BIT, true},
    {IDC_SOUND_SECONDARY, SOPT_SECONDARY_BUFFER, true},
    {IDC_SOUND_GLOBAL_FOCUS, SOPT_GLOBAL_FOCUS, true},
    {IDC_SOUND_MUTE_FRAME_ADVANCE, SOPT_MUTE_FRAME_ADVANCE, false},
    {IDC_SOUND_OLD_UPDATE, SOPT_OLD_UPDATE, true},
};

int32_t TrackbarPosition(HWND dialog, int id) {
  return int32_t(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

// The range comes before the position, because a trackbar clamps its position to the range it has
// at that moment.
void SetupTrackbar(HWND dialog, int id, int32_t low, int32_t high, int32_t tick, int32_t position) {
  SendDlgItemMessageA(dialog, id, TBM_SETRANGE, TRUE, MAKELPARAM(low, high));
  SendDlgItemMessageA(dialog, id, TBM_SETTICFREQ, WPARAM(tick), 0);
  SendDlgItemMessageA(dialog, id, TBM_SETPOS, TRUE, position);
}

// With sound on, the device is opened again with the settings as they now stand; a failure
// has shown the sound driver's message and leaves sound off.
void ReopenSound(HWND dialog) {
  // With sound off the changed settings are simply kept, and the next InitSound starts with them.
  if (!SoundEnabled) return;
  ShutdownSound();
  // The result becomes the on/off setting, so after a failure the redraw below also clears the
  // "enabled" box.
  SoundEnabled = InitSound();
  SetSoundControls(dialog);
}

void InitSoundConfig(HWND dialog) {
  SetupTrackbar(dialog, IDC_SOUND_VOLUME, 0, kMaxVolume, 25, kMaxVolume - SoundVolume);  // loud at the top
  SetupTrackbar(dialog, IDC_SOUND_BUFFER, 15, 200, 1, SoundBufferTime);
  SetDlgItemInt(dialog, IDC_SOUND_BUFFER_TEXT, UINT(SoundBufferTime), TRUE);
  for (const char* name : kQualityNames)
    SendDlgItemMessageA(dialog, IDC_SOUND_QUALITY, CB_ADDSTRING, 0, LPARAM(name));
  for (const char* name : kRateNames)
    SendDlgItemMessageA(dialog, IDC_SOUND_RATE, CB_ADDSTRING, 0, LPARAM(name));
  // Comes after the lists are filled, since an entry can be selected only once it exists.
  SetSoundControls(dialog);
}

void VolumeMoved(HWND dialog) {
  // Mirrors the position, because the low end of a vertical trackbar is at the top: position 50
  // means a volume of 100, and InitSoundConfig places a volume of 100 at 50.
  SoundVolume = kMaxVolume - TrackbarPosition(dialog, IDC_SOUND_VOLUME);
  SetSoundVolume(SoundVolume);
  SetSoundControls(dialog);
}

// The new length takes effect at once, without reopening the device.
void BufferMoved(HWND dialog) {
  SoundBufferTime = TrackbarPosition(dialog, IDC_SOUND_BUFFER);
  SetDlgItemInt(dialog, IDC_SOUND_BUFFER_TEXT, UINT(SoundBufferTime), TRUE);
  // Without a buffer size there is nothing to work the latency out from, so only the new time is
  // stored.
  if (SoundBufferBytes)
    SoundLatencyBytes = ComputeSoundLatencyBytes(uint32_t(SoundRate), uint32_t(SoundBufferTime), SampleShift,
                                                 SoundBufferBytes);
}

void RateChosen(HWND dialog) {
  int32_t rate = SoundRateFromIndex(int32_t(SendDlgItemMessageA(dialog, IDC_SOUND_RATE, CB_GETCURSEL, 0, 0)));
  // A result of 0 means no usable choice. Choosing the current rate again is ignored too, which
  // spares a needless reopening of the device.
  if (!rate || rate == SoundRate) return;
  SoundRate = rate;
  // The quality may depend on the rate, so it is adjusted before the device opens with the new
  // rate. The redraw is done here because ReopenSound returns without one when sound is off.
  if (QualityForRate(SoundQuality, rate) != SoundQuality) {
    SoundQuality = QualityForRate(SoundQuality, rate);
    SetSoundQuality(SoundQuality);
    SetSoundControls(dialog);
  }
  ReopenSound(dialog);
}

void QualityChosen(HWND dialog) {
  int32_t selection = int32_t(SendDlgItemMessageA(dialog, IDC_SOUND_QUALITY, CB_GETCURSEL, 0, 0));
  if (selection < 0) return;
  // The rate may not allow the chosen quality; the redraw then moves the list to the one really in
  // use.
  SoundQuality = QualityForRate(selection, SoundRate);
  SetSoundQuality(SoundQuality);
  SetSoundControls(dialog);
}

void SoundBoxClicked(HWND dialog, int id) {
  if (id == IDC_SOUND_ENABLED) {
    // Switching on lasts only if InitSound succeeds: its result replaces the flag, and the redraw
    // unchecks the box after a failure.
    SoundEnabled = !SoundEnabled;
    if (SoundEnabled)
      SoundEnabled = InitSound();
    else
      ShutdownSound();
    SetSoundControls(dialog);
    return;
  }
  for (const SoundBox& box : kSoundBoxes) {
    if (box.id != id) continue;
    // Toggles the one bit: options of 5 with a bit of 4 become 1, and the next click makes them 5
    // again. This precedes ReopenSound so that the device opens with the new options.
    SoundOptions ^= box.bit;
    // The core reads this separate flag, so it is derived again here just as HandSettingsToCore
    // does at start-up.
    MuteFrameAdvance = (SoundOptions & SOPT_MUTE_FRAME_ADVANCE) ? 1 : 0;
    if (box.reopens) ReopenSound(dialog);
    SetSoundControls(dialog);
  }
}

void SoundCommand(HWND dialog, int id, int code) {
  if (id == IDC_SOUND_RATE && code == CBN_SELCHANGE) {
    RateChosen(dialog);
  } else if (id == IDC_SOUND_QUALITY && code == CBN_SELCHANGE) {
    // Both lists are matched by id and code; their other notifications have non-zero codes and
    // fall through without effect. OK and Cancel are tested before the general click, which would
    // otherwise take them for option boxes.
    QualityChosen(dialog);
  } else if (id == IDOK || id == IDCANCEL) {
    DestroyWindow(dialog);
  } else if (code == BN_CLICKED) {
    SoundBoxClicked(dialog, id);
  }
}

}  // namespace

// Setting marks and selections from the program sends no click or selection message back, so the
// handlers can call this freely without starting themselves again.
void SetSoundControls(HWND dialog) {
  CheckDlgButton(dialog, IDC_SOUND_ENABLED, SoundEnabled ? BST_CHECKED : BST_UNCHECKED);
  for (const SoundBox& box : kSoundBoxes)
    CheckDlgButton(dialog, box.id, (SoundOptions & box.bit) ? BST_CHECKED : BST_UNCHECKED);
  SendDlgItemMessageA(dialog, IDC_SOUND_QUALITY, CB_SETCURSEL, WPARAM(SoundQuality), 0);
  SendDlgItemMessageA(dialog, IDC_SOUND_RATE, CB_SETCURSEL, WPARAM(SoundRateIndex(SoundRate)), 0);
}

INT_PTR CALLBACK SoundConfigProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only clicks on the frame silence the sound here: the volume can be heard while it moves.
  if (message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN)
    ZELVD_SilenceSound();
  switch (message) {
    case WM_INITDIALOG:
      SoundConfigWindow = dialog;
      InitSoundConfig(dialog);
      return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A trackbar passes its own window handle in lParam, which tells the two sliders apart
      // whichever way each one is oriented.
      if (HWND(lParam) == GetDlgItem(dialog, IDC_SOUND_VOLUME))
        VolumeMoved(dialog);
      else if (HWND(lParam) == GetDlgItem(dialog, IDC_SOUND_BUFFER))
        BufferMoved(dialog);
      return TRUE;
    case WM_COMMAND:
      SoundCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      if (SoundConfigWindow == dialog) SoundConfigWindow = nullptr;
      return TRUE;
  }
  return FALSE;
}

void ShowSoundConfig() {
  if (SoundConfigWindow) {
    SetFocus(SoundConfigWindow);
    return;
  }
  CreateDialogA(ModuleInstance, "SOUNDCONFIG", nullptr, SoundConfigProc);
}
