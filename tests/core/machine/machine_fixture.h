// A started core for each test, with the machine's seams put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/cartridge/board_hooks.h"
#include "core/input/input.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "support/driver_double.h"

// Starts the core for each test and afterwards restores the function tables and step pointers a
// test may have replaced. SetUp saves them first, so a derived fixture calls MachineTest::SetUp
// before it installs fakes. A derived TearDown does its own work first and calls this one last,
// because this one ends by shutting the core down.
class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitCore(), 1);
    for (int i = 0; i < kPowerOnStepCount; i++) savedSteps_[i] = PowerOnSteps[i];
    for (int i = 0; i < kLoaderCount; i++) savedLoaders_[i] = GameLoaders[i];
    savedPpu_ = RunPpuFrameStep;
    savedSound_ = FlushSoundStep;
    PauseFlags = 0;
    MuteFrameAdvance = 0;
    SetBotInputEnabled(0);
    // Comes last, so that messages from starting the core are not counted in the test.
    driver_double::Reset();
  }

  void TearDown() override {
    // Closing comes first, while the test's GameCallback is still installed to receive the close
    // event.
    CloseGame();
    ClearBoardHooks();
    GameCallback = nullptr;
    for (int i = 0; i < kPowerOnStepCount; i++) PowerOnSteps[i] = savedSteps_[i];
    for (int i = 0; i < kLoaderCount; i++) GameLoaders[i] = savedLoaders_[i];
    RunPpuFrameStep = savedPpu_;
    FlushSoundStep = savedSound_;
    PauseFlags = 0;
    SetBotInputEnabled(0);
    ShutdownCore();
  }

  // A file in the test's base directory holding text.
  static std::string WriteFile(const std::string& name, const std::string& text) {
    std::string path = driver_double::BaseDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
  }

 private:
  void (*savedSteps_[kPowerOnStepCount])() = {};
  GameLoader savedLoaders_[kLoaderCount] = {};
  int (*savedPpu_)(int) = nullptr;
  int32_t (*savedSound_)() = nullptr;
};
