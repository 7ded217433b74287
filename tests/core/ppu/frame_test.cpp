// The frame timeline: lengths, vertical blank and NMI, dead frames, hook points, skipped
// frames.
#include <cstring>

#include "ppu_fixture.h"

namespace ppu_test {
namespace {

struct HookCall {
  uint32_t dot;
  int32_t line;
};
std::vector<HookCall> ScanlineCalls;
std::vector<HookCall> SpriteFetchCalls;
void RecordScanline() { ScanlineCalls.push_back({DotsRun, CurrentScanline}); }
void RecordSpriteFetch() { SpriteFetchCalls.push_back({DotsRun, CurrentScanline}); }

class FrameTest : public PpuTest {
 protected:
  void SetUp() override {
    PpuTest::SetUp();
    ScanlineCalls.clear();
    SpriteFetchCalls.clear();
  }
  void SkipDeadFrames() {
    RunFrame();
    RunFrame();
    ResetRecording();
  }
};

// Frame dot at which the slice containing a condition first began.
template <typename Pred>
int64_t FirstSliceWhere(Pred pred) {
  for (const Slice& s : Slices)
    if (pred(s)) return s.startDot;
  return -1;
}

TEST_F(FrameTest, FramesAlternateLongAndShortOnNtscAndPal) {
  for (int pal = 0; pal < 2; pal++) {
    SCOPED_TRACE(pal ? "PAL" : "NTSC");
    PalEmulation = pal;
    SetPpuVideoSystem(pal);
    PpuPower();
    uint32_t full = pal ? 106392 : 89342;
    EXPECT_EQ(RunFrame(), full);  // the two dead frames are whole
    EXPECT_EQ(RunFrame(), full);
    for (int i = 0; i < 4; i++) EXPECT_EQ(RunFrame(), i % 2 ? full - 1 : full) << i;
    // The length does not depend on rendering.
    Write(0x2001, 0x18);
    EXPECT_EQ(RunFrame(), full);
    EXPECT_EQ(RunFrame(), full - 1);
  }
}

TEST_F(FrameTest, VblankFlagAtLine241AndNmiTwelveDotsLater) {
  Write(0x2000, 0x80);
  SkipDeadFrames();
  RunFrame();
  EXPECT_EQ(FirstSliceWhere([](const Slice& s) { return s.status & 0x80; }), 341);
  EXPECT_EQ(FirstSliceWhere([](const Slice& s) { return s.requests & ReqNmi; }), 353);
  // Flags cleared at dot 0 of the pre-render line (line 261 starts at 20 x 341 + 353).
  int64_t cleared = -1;
  for (size_t i = 1; i < Slices.size(); i++)
    if ((Slices[i - 1].status & 0x80) && !(Slices[i].status & 0x80)) cleared = Slices[i].startDot;
  EXPECT_EQ(cleared, 341 * 21);
  // Without $2000 bit 7 there is no NMI.
  Cpu.interruptRequests = 0;
  Write(0x2000, 0x00);
  ResetRecording();
  RunFrame();
  EXPECT_EQ(FirstSliceWhere([](const Slice& s) { return s.requests & ReqNmi; }), -1);
}

TEST_F(FrameTest, DeadFramesShowFlatFieldAndRaiseNothing) {
  Write(0x2000, 0x80);
  Write(0x2001, 0x18);
  ScanlineHook = RecordScanline;
  std::memset(XBuf, 0x12, 256 * 240);
  RunFrame();
  RunFrame();
  EXPECT_EQ(FirstSliceWhere([](const Slice& s) { return (s.status & 0x80) || s.requests; }), -1);
  EXPECT_TRUE(ScanlineCalls.empty());
  for (int i = 0; i < 256 * 240; i++) ASSERT_EQ(XBuf[i], 0x80) << i;
  EXPECT_EQ(DeadFrames, 0);
  RunFrame();
  EXPECT_NE(FirstSliceWhere([](const Slice& s) { return s.requests & ReqNmi; }), -1);
  // A reset brings two dead frames back.
  PpuReset();
  EXPECT_EQ(DeadFrames, 2);
}

TEST_F(FrameTest, ScanlineHookAtDot266OfRenderedLinesAndDot256OfPreRender) {
  Write(0x2001, 0x18);
  ScanlineHook = RecordScanline;
  SpriteFetchHook = RecordSpriteFetch;
  SkipDeadFrames();
  for (int frame = 0; frame < 2; frame++) {
    SCOPED_TRACE(frame);
    uint32_t short_ = uint32_t(ShortLineToggle);
    uint32_t start = DotsRun;
    ScanlineCalls.clear();
    SpriteFetchCalls.clear();
    RunFrame();
    ASSERT_EQ(ScanlineCalls.size(), 241u);
    ASSERT_EQ(SpriteFetchCalls.size(), 241u);
    EXPECT_EQ(ScanlineCalls[0].dot - start, 341u * 21 + 256);
    EXPECT_EQ(ScanlineCalls[0].line, 240);  // still 240 on the pre-render line
    EXPECT_EQ(SpriteFetchCalls[0].dot - start, 341u * 21 + 256);
    uint32_t line0 = 341 * 22 - short_;
    for (int line = 0; line < 240; line++) {
      EXPECT_EQ(ScanlineCalls[1 + line].dot - start, line0 + 341 * line + 266) << line;
      EXPECT_EQ(ScanlineCalls[1 + line].line, line);
      EXPECT_EQ(SpriteFetchCalls[1 + line].dot - start, line0 + 341 * line + 325) << line;
    }
  }
  // Both pattern tables at $1000 with 8x8 sprites: no scanline hook at all.
  Write(0x2000, 0x18);
  ScanlineCalls.clear();
  RunFrame();
  EXPECT_TRUE(ScanlineCalls.empty());
  // Rendering off: none either.
  Write(0x2000, 0x00);
  Write(0x2001, 0x00);
  RunFrame();
  EXPECT_TRUE(ScanlineCalls.empty());
}

TEST_F(FrameTest, SkippedFrameClocksEveryLineAndEstimatesSpriteZero) {
  Write(0x2000, 0x18);  // the arrangement that silences the hook on drawn frames
  Write(0x2001, 0x18);
  ScanlineHook = RecordScanline;
  SpriteRam[0] = 100;
  SkipDeadFrames();
  uint32_t short_ = uint32_t(ShortLineToggle);
  EXPECT_EQ(RunFrame(1), 89342u - short_);
  ASSERT_EQ(ScanlineCalls.size(), 240u);
  for (int line = 0; line < 240; line++) {
    EXPECT_EQ(ScanlineCalls[line].dot, 341u * 22 - short_ + 341 * line + 256) << line;
    EXPECT_EQ(ScanlineCalls[line].line, line);
  }
  EXPECT_EQ(PpuStatus & 0x60, 0x60);
  // The hit appears from line 101 on.
  int64_t hit = FirstSliceWhere([](const Slice& s) { return s.status & 0x40; });
  EXPECT_EQ(hit, int64_t(341 * 22 - short_ + 341 * 101 + 256));

  // Without a scanline hook, and with sprite 0 at Y 239 there is no hit.
  struct Case {
    uint8_t y;
    uint8_t mask;
    bool hit;
  };
  for (Case c : {Case{239, 0x18, false}, Case{50, 0x18, true}, Case{50, 0x08, false}}) {
    SCOPED_TRACE(int(c.y));
    ScanlineHook = nullptr;
    SpriteRam[0] = c.y;
    Write(0x2001, c.mask);
    RunFrame(1);
    EXPECT_EQ(bool(PpuStatus & 0x40), c.hit);
    EXPECT_TRUE(PpuStatus & 0x20);
  }
}

TEST_F(FrameTest, AddressHookGetsPreRenderPairsAndTheScrollCopy) {
  static std::vector<uint32_t> addresses;
  addresses.clear();
  PpuAddressHook = [](uint32_t a) { addresses.push_back(a); };
  Write(0x2000, 0x01);
  Write(0x2005, 0x00);
  Write(0x2005, 0x00);
  Write(0x2001, 0x18);
  addresses.clear();
  SkipDeadFrames();
  RunFrame();
  ASSERT_GE(addresses.size(), 85u);
  for (int i = 0; i < 42; i++) {
    EXPECT_EQ(addresses[2 * i], 0x2000u);
    EXPECT_EQ(addresses[2 * i + 1], 0u);
  }
  EXPECT_EQ(addresses[84], 0x0400u);  // VramAddress := TempAddress at dot 325
  // 240 lines are 30 tile rows: the frame ends in the vertical neighbour's nametable.
  EXPECT_EQ(VramAddress & 0x0C00, 0x0C00u);
}

}  // namespace
}  // namespace ppu_test
