// The battery file: the areas concatenated, read back in order, kept safe when suppressed,
// and written through a temporary so a failed write never loses the old save.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cartridge/file_paths.h"
#include "support/driver_double.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Saves and loads battery files for a made-up cartridge with two areas, of 0x2000 and 0x100 bytes,
// and area 1 left empty. SetUp clears a directory of its own and sets the base directory and game
// path, from which the name sav/Quest.sav follows. ReadSav and WriteSav go straight to the disk,
// so a test can plant or inspect a file without the code it is testing.
class BatteryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_double::Reset();
    dir = driver_double::BaseDir() + "/battery";
    // Removes what an earlier test saved; otherwise the test for a missing file would find one.
    std::filesystem::remove_all(dir);
    SetBaseDir(dir.c_str());
    SplitGamePath("roms/Quest.nes");
    savPath = dir + "/sav/Quest.sav";
    info = CartridgeInfo{};
    info.hasBattery = 1;
    // The areas get their size before their addresses are taken and must not be resized later,
    // since info keeps raw pointers into them.
    area0.assign(0x2000, 0);
    area2.assign(0x100, 0);
    info.batteryData[0] = area0.data(), info.batterySize[0] = 0x2000;
    info.batteryData[2] = area2.data(), info.batterySize[2] = 0x100;
    SuppressBatteryLoad = 0;
  }
  void TearDown() override { SuppressBatteryLoad = 0; }

  Bytes ReadSav() {
    Bytes out;
    FILE* f = std::fopen(savPath.c_str(), "rb");
    if (!f) return out;
    // An int keeps EOF distinct from a byte of 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
  }
  void WriteSav(const Bytes& bytes) {
    // SetUp removed the whole tree, so the folder may not exist yet.
    std::filesystem::create_directories(dir + "/sav");
    FILE* f = std::fopen(savPath.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  void Fill(uint8_t a, uint8_t b) {
    std::fill(area0.begin(), area0.end(), a);
    std::fill(area2.begin(), area2.end(), b);
  }

  std::string dir, savPath;
  CartridgeInfo info;
  Bytes area0, area2;
};

TEST_F(BatteryFile, AreasZeroAndTwoRoundTripAsOneFile) {
  Fill(0x11, 0x22);
  area2[0xFF] = 0x33;
  EXPECT_EQ(SaveBatteryFile(&info), 1);
  Bytes sav = ReadSav();
  // Area 2 follows area 0 directly, with nothing written for the empty area 1: 0x2000 + 0x100 =
  // 0x2100. The last byte of area 2 therefore lies at 0x20FF.
  ASSERT_EQ(sav.size(), 0x2100u);
  EXPECT_EQ(sav[0x1FFF], 0x11);
  EXPECT_EQ(sav[0x2000], 0x22);
  EXPECT_EQ(sav[0x20FF], 0x33);
  EXPECT_FALSE(std::filesystem::exists(savPath + ".tmp"));
  // Cleared so that the values checked below can only come from the file.
  Fill(0, 0);
  LoadBatteryFile(&info);
  EXPECT_EQ(area0[0], 0x11);
  EXPECT_EQ(area2[0], 0x22);
  EXPECT_EQ(area2[0xFF], 0x33);
}

TEST_F(BatteryFile, ShortFileKeepsTheTail) {
  // 0x2010 bytes fill area 0 and the first 0x10 bytes of area 2. From index 0x10 on, area 2 keeps
  // its 0x66.
  WriteSav(Bytes(0x2010, 0x5A));
  Fill(0x77, 0x66);
  LoadBatteryFile(&info);
  EXPECT_EQ(area0[0x1FFF], 0x5A);
  EXPECT_EQ(area2[0x0F], 0x5A);
  EXPECT_EQ(area2[0x10], 0x66);
}

TEST_F(BatteryFile, NoFileMeansEmptyCartridgeRam) {
  Fill(0x77, 0x66);  // what the previous game left in the block
  LoadBatteryFile(&info);
  // A missing file zeroes both areas, unlike a short one, and is not reported as an error.
  EXPECT_EQ(area0, Bytes(0x2000, 0));
  EXPECT_EQ(area2, Bytes(0x100, 0));
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
}

TEST_F(BatteryFile, SuppressedLoadStartsEmptyAndKeepsThePlayersSave) {
  WriteSav(Bytes(0x2100, 0x5A));
  SuppressBatteryLoad = 1;
  Fill(0x77, 0x66);
  LoadBatteryFile(&info);
  // The flag is already off when the save below runs, yet the file stays untouched: the suppressed
  // load is what holds the save back.
  SuppressBatteryLoad = 0;
  EXPECT_EQ(area0, Bytes(0x2000, 0));
  Fill(0x01, 0x02);
  // Holding back the save counts as success, not as a failed write.
  EXPECT_EQ(SaveBatteryFile(&info), 1);
  EXPECT_EQ(ReadSav(), Bytes(0x2100, 0x5A));
  // The next ordinary load saves again.
  LoadBatteryFile(&info);
  // The load has just brought back 0x5A, so new content is needed to show that the save wrote.
  Fill(0x01, 0x02);
  SaveBatteryFile(&info);
  EXPECT_EQ(ReadSav()[0], 0x01);
}

TEST_F(BatteryFile, FailedWriteIsReportedAndLeavesTheOldSave) {
  WriteSav(Bytes(0x2100, 0x5A));
  std::filesystem::create_directories(savPath + ".tmp");  // the temporary cannot be made
  Fill(0x01, 0x02);
  EXPECT_EQ(SaveBatteryFile(&info), 0);
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  // Only the text around the path is compared, because the path depends on the base directory.
  EXPECT_NE(driver_double::ErrorBoxes[0].find("WRAM file \""), std::string::npos);
  EXPECT_NE(driver_double::ErrorBoxes[0].find("Quest.sav\" cannot be written to.\n"), std::string::npos);
  EXPECT_EQ(ReadSav(), Bytes(0x2100, 0x5A));
  std::filesystem::remove_all(savPath + ".tmp");
}

TEST_F(BatteryFile, NothingWithoutBatteryOrAreaZero) {
  info.hasBattery = 0;
  EXPECT_EQ(SaveBatteryFile(&info), 1);
  info.hasBattery = 1;
  // Area 2 still has data, but without area 0 no file is made. Having nothing to save also returns
  // 1.
  info.batteryData[0] = nullptr;
  EXPECT_EQ(SaveBatteryFile(&info), 1);
  EXPECT_FALSE(std::filesystem::exists(savPath));
}

}  // namespace
