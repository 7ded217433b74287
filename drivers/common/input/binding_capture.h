// What the binding dialogs decide without a window: the scan code a key message carries, one
// captured input added to a binding (the first replaces the old binding, an immediate repeat
// ends the capture, four entries end it), the text of a single key, and which devices have
// buttons to bind.
#pragma once

#include <cstdint>

#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"

// Scan code 1: Escape, which the single-key capture reads as "no key".
constexpr uint32_t kEscapeScanCode = 1;

// The scan code in a key message's lParam (bits 16-23), with bit 7 set for an extended key
// (lParam bit 24), as the keyboard device numbers them.
uint32_t ScanCodeFromKeyMessage(uint32_t lParam);

// One capture of a binding: replace stays set until the first input, which empties the old
// binding. Returns 1 when the capture ends: the input repeats the previous entry (it is not
// kept) or the binding now holds four entries.
struct BindingCapture {
  InputBinding* binding;
  int32_t replace;
};
void StartBindingCapture(BindingCapture* capture, InputBinding* binding);
int32_t AddCapturedInput(BindingCapture* capture, const BindingEntry& input);
// "Clear": the binding emptied; later inputs add to it.
void ClearCapturedBinding(BindingCapture* capture);

// A single key by its system name, "KB: <code>" when it has none, "not assigned" for 0.
void DescribeSingleKey(int32_t scanCode, char* out, uint32_t size);

// The port and expansion devices whose buttons the dialogs bind (gamepad and both power pad
// sides; Family and Subor keyboards, Quiz King and both Family Trainer sides).
int32_t PortDeviceHasDialog(int32_t device);
int32_t ExpansionDeviceHasDialog(int32_t device);
