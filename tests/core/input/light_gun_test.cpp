// The light gun on a synthetic picture line fed through InputScanlineDispatch, its trigger,
// and the cursor images drawn at the picture's edges (an exact-size frame, so the sanitizer
// build catches any pixel written outside it).
#include <vector>

#include "core/ppu/palette.h"
#include "input_fixture.h"

namespace {

constexpr int kAimX = 100;
constexpr int kAimY = 50;
constexpr uint8_t kWhite = 0x30;
constexpr uint8_t kBlack = 0x0F;
constexpr uint64_t kBase = 5000;
constexpr uint32_t kLineStart = 1000 * 48;  // the line opened at cycle 1000 of the frame
// Pixel 100 is drawn at (1000 x 48 + (100 + 16) x 16) / 48.
constexpr uint32_t kHitCycle = 1038;

class LightGun : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    savedPalette_ = ActivePalette;
    ActivePalette = BuiltInPalette;
    savedLine_ = CurrentScanline;
    pointer_[0] = kAimX;
    pointer_[1] = kAimY;
    pointer_[2] = 0;
    SetPortDevice(0, PORT_ZAPPER, pointer_, 1);
    ReadControllers();
  }
  void TearDown() override {
    ActivePalette = savedPalette_;
    CurrentScanline = savedLine_;
    InputTest::TearDown();
  }

  // One line with the given pixel at the aim point, drawn in one catch-up.
  static void DrawLine(int line, uint8_t background, int sprite) {
    std::vector<uint8_t> pixels(256, kBlack);
    std::vector<uint8_t> sprites(272, 0x80);
    pixels[kAimX] = background;
    if (sprite >= 0) sprites[kAimX] = uint8_t(sprite);
    CurrentScanline = line;
    CpuTimestampBase = kBase;
    InputScanlineDispatch(nullptr, nullptr, 0, 0);
    InputScanlineDispatch(pixels.data(), sprite >= 0 ? sprites.data() : nullptr, kLineStart, 256);
  }

  // Bit 3 of a port 0 read at the given time (1 = no light).
  static int NoLight(uint64_t base, uint32_t cycle) {
    CpuTimestampBase = base;
    CpuTimestamp = cycle;
    return (ReadJoyPort(0x4016) >> 3) & 1;
  }

  int32_t pointer_[3] = {};

 private:
  const uint8_t* savedPalette_ = nullptr;
  int32_t savedLine_ = 0;
};

TEST_F(LightGun, SeesLightOnlyWithin100CyclesAfterTheBeamPassesABrightAimPoint) {
  EXPECT_EQ(InputScanlineHook, InputScanlineDispatch);
  struct Case {
    const char* name;
    int line;
    uint8_t background;
    int sprite;  // -1 none
    int32_t buttons;
    uint64_t base;
    uint32_t cycle;
    int noLight;
  } cases[] = {
      {"just after the beam", kAimY, kWhite, -1, 0, kBase, kHitCycle + 1, 0},
      {"at the window's end", kAimY, kWhite, -1, 0, kBase, kHitCycle + 100, 0},
      {"after the window", kAimY, kWhite, -1, 0, kBase, kHitCycle + 101, 1},
      {"long after", kAimY, kWhite, -1, 0, kBase + 29780, kHitCycle, 1},
      {"4 lines below the aim", kAimY + 4, kWhite, -1, 0, kBase, kHitCycle + 10, 0},
      {"5 lines below the aim", kAimY + 5, kWhite, -1, 0, kBase, kHitCycle + 10, 1},
      {"black", kAimY, kBlack, -1, 0, kBase, kHitCycle + 10, 1},
      // Flag bits above the colour (transparent background) do not change the colour.
      {"white with the transparency bit", kAimY, kWhite | 0x40, -1, 0, kBase, kHitCycle + 10, 0},
      {"white sprite in front", kAimY, kBlack, kWhite, 0, kBase, kHitCycle + 10, 0},
      {"white sprite behind", kAimY, kBlack, kWhite | 0x40, 0, kBase, kHitCycle + 10, 1},
      {"right button aims off-screen", kAimY, kWhite, -1, 2, kBase, kHitCycle + 10, 1},
      {"time rolled back before the hit", kAimY, kWhite, -1, 0, kBase, kHitCycle - 1, 1},
      {"state of an earlier frame", kAimY, kWhite, -1, 0, kBase - 29780, kHitCycle + 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPortDevice(0, PORT_ZAPPER, pointer_, 1);  // a fresh gun, no hit yet
    pointer_[2] = c.buttons;
    ReadControllers();
    DrawLine(c.line, c.background, c.sprite);
    EXPECT_EQ(NoLight(c.base, c.cycle), c.noLight);
  }
}

TEST_F(LightGun, AFreshGunSeesNoLightAtTimeZero) {
  EXPECT_EQ(NoLight(0, 0), 1);
  EXPECT_EQ(NoLight(0, 50), 1);
}

TEST_F(LightGun, AClickHoldsTheTriggerForExactlyFiveFrames) {
  std::vector<int> trigger;
  for (int frame = 0; frame < 8; frame++) {
    pointer_[2] = frame < 2 ? 1 : 0;  // held over two frames: one click
    ReadControllers();
    trigger.push_back((ReadJoyPort(0x4016) >> 4) & 1);
  }
  EXPECT_EQ(trigger, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0}));
}

class Cursor : public ::testing::Test {
 protected:
  std::vector<uint8_t> frame_ = std::vector<uint8_t>(256 * 240, 0x85);
  uint8_t At(int x, int y) const { return frame_[y * 256 + x]; }
  int Changed() const {
    int n = 0;
    for (uint8_t p : frame_) n += p != 0x85;
    return n;
  }
};

TEST_F(Cursor, PointerClipsOnEverySide) {
  DrawPointer(frame_.data(), 300, 300);
  DrawPointer(frame_.data(), 256, 0);
  DrawPointer(frame_.data(), -20, -30);
  EXPECT_EQ(Changed(), 0);
  DrawPointer(frame_.data(), -5, -5);  // image row 5 "122221" from column 5 on
  EXPECT_EQ(At(0, 0), 0x80);
  EXPECT_EQ(At(1, 0), 0x85);
  EXPECT_EQ(At(0, 5), 0x81);  // image row 10 "12222211111", column 5
  DrawPointer(frame_.data(), 250, 236);
  EXPECT_EQ(At(250, 236), 0x80);
  EXPECT_EQ(At(251, 239), 0x81);  // row 3 "1221"
}

TEST_F(Cursor, CrosshairClipsOnEverySide) {
  DrawCrosshair(frame_.data(), 300, 300);
  DrawCrosshair(frame_.data(), -7, -7);
  EXPECT_EQ(Changed(), 0);
  DrawCrosshair(frame_.data(), -5, -5);  // only its lower right corner: row 12, column 12
  EXPECT_EQ(Changed(), 0);
  DrawCrosshair(frame_.data(), 2, 2);
  EXPECT_EQ(At(1, 2), 0x80 + (63 - 5));  // the inverted centre
  EXPECT_EQ(At(0, 2), 0x85);
  EXPECT_EQ(At(2, 1), 0x80 + (63 - 5));  // row 5; rows 0-3 lie above the top
  EXPECT_EQ(At(2, 0), 0x85);             // row 4 is empty
  EXPECT_EQ(At(5, 2), 0x01);             // row 6 column 9
  DrawCrosshair(frame_.data(), 255, 239);
  EXPECT_EQ(At(255, 239), 0x80 + (63 - 5));
  EXPECT_EQ(At(249, 239), 0x00);  // row 6 column 0
}

}  // namespace
