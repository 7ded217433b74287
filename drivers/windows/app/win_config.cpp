// The configuration file on Windows: the netplay password is kept with the system's
// per-user data protection, so the file never holds it in a form another user can read.
#include "drivers/windows/app/frontend.h"

#include <wincrypt.h>

#include <cstdlib>
#include <cstring>

#include "core/machine/driver.h"
#include "core/ppu/palette.h"
#include "drivers/common/settings/settings.h"

static int32_t CopyBlob(const DATA_BLOB& blob, uint8_t** out, uint32_t* outLength) {
  *out = static_cast<uint8_t*>(std::malloc(blob.cbData ? blob.cbData : 1));
  if (!*out) return 0;
  std::memcpy(*out, blob.pbData, blob.cbData);
  *outLength = blob.cbData;
  return 1;
}

static int32_t ProtectSecret(const uint8_t* data, uint32_t length, uint8_t** out, uint32_t* outLength) {
  DATA_BLOB in = {length, const_cast<BYTE*>(data)};
  DATA_BLOB blob = {0, nullptr};
  if (!CryptProtectData(&in, L"Zelvar netplay password", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &blob))
    return 0;
  int32_t ok = CopyBlob(blob, out, outLength);
  LocalFree(blob.pbData);
  return ok;
}

static int32_t UnprotectSecret(const uint8_t* data, uint32_t length, uint8_t** out, uint32_t* outLength) {
  DATA_BLOB in = {length, const_cast<BYTE*>(data)};
  DATA_BLOB blob = {0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &blob)) return 0;
  int32_t ok = CopyBlob(blob, out, outLength);
  SecureZeroMemory(blob.pbData, blob.cbData);
  LocalFree(blob.pbData);
  return ok;
}

void InstallConfigProtection() {
  ConfigProtectHook = ProtectSecret;
  ConfigUnprotectHook = UnprotectSecret;
}

void LoadConfig(const char* path) {
  // The core's current tint and hue are the defaults a file without them keeps.
  GetNtscTintHue(&NtscTintSetting, &NtscHueSetting);
  InstallConfigProtection();
  ReadMainConfig(path);
  SetNtscTintHue(NtscColor, NtscTintSetting, NtscHueSetting);
}

int32_t SaveConfig(const char* path) {
  InstallConfigProtection();
  if (WriteMainConfig(path)) return 1;
  // The old file is still whole (the new one is written beside it and renamed over it).
  ShowErrorBoxText("Error saving the configuration file; the previous settings were kept.");
  return 0;
}
