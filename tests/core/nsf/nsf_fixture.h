// Shared pieces of the NSF tests: NSF files built byte by byte, and loading through the
// whole machine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/loaders/nsf.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace nsf_test {

using Bytes = std::vector<uint8_t>;

struct HeaderFields {
  uint16_t load = 0x8000;
  uint16_t init = 0x8000;
  uint16_t play = 0x8003;
  uint8_t songs = 1;
  uint8_t start = 1;
  uint8_t banks[8] = {};
  uint8_t video = 0;
  uint8_t chips = 0;
  const char* name = "Name";
};

inline Bytes Header(const HeaderFields& f) {
  Bytes h(kNsfHeaderSize, 0);
  const uint8_t magic[5] = {'N', 'E', 'S', 'M', 0x1A};
  std::memcpy(h.data(), magic, 5);
  h[5] = 1;
  h[6] = f.songs;
  h[7] = f.start;
  h[8] = uint8_t(f.load), h[9] = uint8_t(f.load >> 8);
  h[10] = uint8_t(f.init), h[11] = uint8_t(f.init >> 8);
  h[12] = uint8_t(f.play), h[13] = uint8_t(f.play >> 8);
  std::strncpy(reinterpret_cast<char*>(h.data() + 14), f.name, 32);
  std::memcpy(h.data() + 112, f.banks, 8);
  h[122] = f.video;
  h[123] = f.chips;
  return h;
}

// Loads the parts written to one temporary file; null when the machine refused it.
inline GameDescription* LoadParts(const std::string& name, const std::vector<Bytes>& parts) {
  return rom_harness::Load(rom_harness::WriteTempFile(name, parts));
}

// A fixture with one header byte changed.
inline GameDescription* LoadPatchedFixture(const std::string& fixture, uint32_t offset, uint8_t value) {
  Bytes image = test_roms::ReadFile(test_roms::FixturePath(fixture));
  if (image.size() <= offset) return nullptr;
  image[offset] = value;
  return LoadParts("patched_" + fixture, {image});
}

}  // namespace nsf_test
