/*
 * Carries the part of binding capture that needs no window. A dialog points a BindingCapture at an
 * InputBinding, then hands each input to AddCapturedInput until that returns 1. The replace flag
 * puts off erasing the old binding until the first input arrives, so a capture ended before that
 * leaves it intact. The remaining functions share no state with the capture.
 */
#include "drivers/common/input/binding_capture.h"

#include <cstdio>
#include <cstring>

#include "core/input/input.h"

uint32_t ScanCodeFromKeyMessage(uint32_t lParam) {
  uint32_t code = (lParam >> 16) & 0xFF;
  // Right Ctrl arrives as 0x1D with bit 24 set and becomes 0x9D (157), distinct from Left Ctrl's
  // 29.
  if (lParam & (1u << 24)) code |= 0x80;
  return code;
}

void StartBindingCapture(BindingCapture* capture, InputBinding* binding) {
  capture->binding = binding;
  capture->replace = 1;
}

void ClearCapturedBinding(BindingCapture* capture) {
  std::memset(capture->binding, 0, sizeof(*capture->binding));
  capture->replace = 0;
}

static bool SameEntry(const InputBinding& b, uint32_t i, const BindingEntry& input) {
  if (b.type[i] != input.type || b.code[i] != input.code) return false;
  // Keyboard entries are stored with device and GUID zeroed, so whatever the input carries there
  // must not count.
  if (input.type == 0) return true;
  return b.device[i] == input.device && std::memcmp(b.guid[i], input.guid, 16) == 0;
}

int32_t AddCapturedInput(BindingCapture* capture, const BindingEntry& input) {
  if (capture->replace) ClearCapturedBinding(capture);
  InputBinding& b = *capture->binding;
  // A binding loaded from the configuration file may claim more entries than it holds.
  if (b.count > kMaxBindingEntries) b.count = kMaxBindingEntries;
  const uint32_t n = b.count;
  if (n >= kMaxBindingEntries) return 1;
  // Only the last entry is compared: A, B, A keeps three entries, while A, A ends the capture with
  // one.
  if (n > 0 && SameEntry(b, n - 1, input)) return 1;
  b.type[n] = input.type;
  b.device[n] = input.type == 0 ? 0 : input.device;
  b.code[n] = input.code;
  if (input.type == 0)
    std::memset(b.guid[n], 0, 16);
  else
    std::memcpy(b.guid[n], input.guid, 16);
  b.count = n + 1;
  return b.count >= kMaxBindingEntries ? 1 : 0;
}

void DescribeSingleKey(int32_t scanCode, char* out, uint32_t size) {
  if (!size) return;
  if (scanCode == 0) {
    std::snprintf(out, size, "not assigned");
    return;
  }
  if (scanCode > 0 && uint32_t(scanCode) < kKeyCodeCount && KeyNameLookup &&
      KeyNameLookup(uint32_t(scanCode), out, size) && out[0])
    return;
  std::snprintf(out, size, "KB: %d", int(scanCode));
}

int32_t PortDeviceHasDialog(int32_t device) {
  return device == PORT_GAMEPAD || device == PORT_POWERPADA || device == PORT_POWERPADB;
}

int32_t ExpansionDeviceHasDialog(int32_t device) {
  return device == EXP_FKB || device == EXP_SUBORKB || device == EXP_QUIZKING || device == EXP_FTRAINERA ||
         device == EXP_FTRAINERB;
}
