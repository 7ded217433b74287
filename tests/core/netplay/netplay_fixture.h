// A loaded game with netplay running against the fake peer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cartridge/file_paths.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/netplay/netplay.h"
#include "core/ppu/video.h"
#include "fake_peer.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace netplay_test {

// A core path (backslashes) as the host names it.
inline std::string HostPath(char* corePath) {
  std::string p = corePath ? corePath : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  // The text is already copied into p, so the core's buffer is freed here and callers must not use
  // corePath again.
  FreeMemory(corePath);
  return p;
}

inline std::string NetTempPath() { return HostPath(MakeFilePath(PATH_NET_TEMP, 0, nullptr)); }
inline std::string CheatPath() { return HostPath(MakeFilePath(PATH_CHEATS, 0, nullptr)); }

inline bool FileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Each test gets a freshly loaded game and a running session; teardown also copes with a test that
// has already lost its connection.
class NetplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBaseDir(driver_double::BaseDir().c_str());
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("states_machine.nes")), nullptr);
    // StartNetplay would otherwise pick up a cheat file left by an earlier test.
    std::remove(CheatPath().c_str());
    fake_peer::Install();
    StartNetplay(2, 1);
    // Reset after loading and starting, so the error boxes and messages a test sees come from its
    // own steps.
    driver_double::Reset();
    MessageFrames = 0;
    MessageText[0] = 0;
  }
  void TearDown() override {
    if (NetplayActive) StopNetplay();
    // The link is global, so later tests would otherwise still talk to the fake peer.
    UseDriverNetplayLink();
    CloseGame();
    std::remove(CheatPath().c_str());
  }
  // The on-screen message, or "" when none is up.
  static std::string OnScreen() { return MessageFrames ? std::string(MessageText) : std::string(); }
};

}  // namespace netplay_test
