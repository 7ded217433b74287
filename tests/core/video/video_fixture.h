// Shared pieces of the video suite: a fresh base directory with a small game loaded, and the
// palette entries the core gave the driver.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/machine/machine.h"

namespace video_test {

using Rgb = std::array<uint8_t, 3>;

// The driver's palette entry i.
Rgb Entry(int i);
// Makes <base>/<dir> afresh, makes it the base directory, writes <dir>.nes there (NROM, a
// NOP loop) and loads it; the palette file <dir>.pal is written first when palette is not
// empty. Returns the directory.
std::string LoadGameIn(const std::string& dir, const std::string& palette = "");

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace video_test
