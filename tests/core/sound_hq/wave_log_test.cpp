// The WAV sound log, read back by a parser of its own: header fields, lengths after frames,
// the rate kept through a rate change, a file that cannot be made, the size limit, a disk
// that fails, and a tone ROM's log whose spectrum shows the tone.
#include "core/apu/wave_log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/apu/apu_fixture.h"
#include "core/apu/sound_checks.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "spectrum.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

using namespace apu_test;

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// What a WAV reader sees: the RIFF form, the format chunk and the data chunk, found by
// walking the chunks rather than by fixed offsets.
struct WavFile {
  bool ok = false;
  size_t fileSize = 0;
  uint32_t riffSize = 0;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0;
  uint32_t dataSize = 0;
  std::vector<int32_t> samples;
};

WavFile ParseWav(const std::string& path) {
  WavFile w;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  w.fileSize = b.size();
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    return w;
  }
  w.riffSize = U32(b, 4);
  bool haveFormat = false, haveData = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    uint32_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
      w.format = U16(b, body);
      w.channels = U16(b, body + 2);
      w.rate = U32(b, body + 4);
      w.byteRate = U32(b, body + 8);
      w.blockAlign = U16(b, body + 12);
      w.bits = U16(b, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      w.dataSize = size;
      for (size_t i = body; i + 1 < b.size() && i + 1 < body + size; i += 2)
        w.samples.push_back(int16_t(U16(b, i)));
      haveData = true;
    }
    at = body + size + (size & 1);
  }
  w.ok = haveFormat && haveData;
  return w;
}

std::string LogPath(const char* name) { return driver_double::BaseDir() + "/sound_hq/" + name; }

TEST(WaveLog, StartedAndEndedWithNoFrameIsTheBareHeader) {
  BootApu(0, 44100, 1);
  std::string path = LogPath("empty.wav");
  ASSERT_EQ(BeginWaveLog(path.c_str()), 1);
  EXPECT_EQ(WaveLogRunning(), 1);
  // Sound off adds nothing, frame after frame.
  SetSoundRate(0);
  for (int32_t f = 0; f < 5; f++) RunFrame(0, f);
  EXPECT_EQ(EndWaveLog(), 1);
  EXPECT_EQ(EndWaveLog(), 0);
  WavFile w = ParseWav(path);
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.fileSize, 44u);
  EXPECT_EQ(w.riffSize, 36u);
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.byteRate, 88200u);
  EXPECT_EQ(w.blockAlign, 2);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.dataSize, 0u);
}

TEST(WaveLog, FramesAppendTheirSamplesAndTheHeaderKeepsItsRate) {
  for (int32_t quality : {0, 1}) {
    BootApu(0, 48000, quality);
    Write(0x4015, 0x01);
    Write(0x4000, 0xBF);
    Write(0x4002, 253);
    Write(0x4003, 0x00);
    std::string path = LogPath("frames.wav");
    ASSERT_EQ(BeginWaveLog(path.c_str()), 1);
    std::vector<int32_t> sent = Collect(10, 0);
    SetSoundRate(22050);
    std::vector<int32_t> after = Collect(10, 0);
    sent.insert(sent.end(), after.begin(), after.end());
    ASSERT_EQ(EndWaveLog(), 1);
    WavFile w = ParseWav(path);
    ASSERT_TRUE(w.ok) << quality;
    EXPECT_EQ(w.rate, 48000u) << quality;
    EXPECT_EQ(w.dataSize, 2 * sent.size()) << quality;
    EXPECT_EQ(w.riffSize, w.fileSize - 8) << quality;
    EXPECT_EQ(w.samples, sent) << quality;
  }
}

TEST(WaveLog, AFileThatCannotBeMadeStartsNothing) {
  BootApu(0, 44100, 1);
  // The base directory itself cannot be opened as a file.
  EXPECT_EQ(BeginWaveLog(driver_double::BaseDir().c_str()), 0);
  EXPECT_EQ(WaveLogRunning(), 0);
  EXPECT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(EndWaveLog(), 0);
}

TEST(WaveLog, StopsWithOneMessageBeforeTheDataPassesTwoGigabytes) {
  BootApu(0, 44100, 1);
  std::string path = LogPath("limit.wav");
  ASSERT_EQ(BeginWaveLog(path.c_str()), 1);
  // As if 2 GB had gone before: room for 4 more whole samples (8 bytes, odd byte spare).
  WaveDataBytes = 0x7FFFFFFF - 9;
  std::vector<int32_t> samples(100, 0x1234);
  WriteWaveSamples(samples.data(), 100);
  EXPECT_EQ(WaveLogRunning(), 0);
  WriteWaveSamples(samples.data(), 100);
  EXPECT_EQ(driver_double::LogMessages.size(), 1u);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  WavFile w = ParseWav(path);
  EXPECT_EQ(w.fileSize, 44u + 8u);
  EXPECT_EQ(w.dataSize, 0x7FFFFFFEu);
  EXPECT_EQ(w.riffSize, 36u + 0x7FFFFFFEu);
}

#ifndef _WIN32
TEST(WaveLog, AWriteFailureEndsTheLogWithOneReport) {
  BootApu(0, 44100, 1);
  // Every write to this device fails once the stream's buffer goes out.
  if (!std::fopen("/dev/full", "wb")) GTEST_SKIP() << "no /dev/full";
  ASSERT_EQ(BeginWaveLog("/dev/full"), 1);
  std::vector<int32_t> samples(2000, 100);
  for (int32_t f = 0; f < 20 && WaveLogRunning(); f++) WriteWaveSamples(samples.data(), 2000);
  EXPECT_EQ(WaveLogRunning(), 0);
  EXPECT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(WaveDataBytes % 2, 0u);
  EXPECT_EQ(EndWaveLog(), 0);
}
#endif

// The listening check: a ROM that plays a steady tone, logged at high quality through the
// whole machine. ZELVAR_KEEP_TONE_WAV names a place to keep the file for a listen.
TEST(WaveLog, AToneRomLogsTheToneAtItsFrequency) {
  ASSERT_TRUE(rom_harness::EnsureCore());
  SetSoundQuality(1);
  SetSoundRate(44100);
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("sound_hq_tone.nes")), nullptr);
  const char* keep = std::getenv("ZELVAR_KEEP_TONE_WAV");
  std::string path = keep && *keep ? std::string(keep) : LogPath("tone.wav");
  ASSERT_EQ(BeginWaveLog(path.c_str()), 1);
  rom_harness::RunFrames(150);
  ASSERT_EQ(EndWaveLog(), 1);
  CloseGame();
  WavFile w = ParseWav(path);
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.riffSize, w.fileSize - 8);
  EXPECT_NEAR(double(w.samples.size()), 150 * 44100 / 60.0988, 30.0);
  // Two seconds after the first half second (the tone starts and the DC stage settles).
  std::vector<int32_t> s(w.samples.begin() + 22050, w.samples.begin() + 22050 + 88200);
  EXPECT_NEAR(sound_hq_test::PeakFrequency(s, 44100, 100, 2000), 440.4, 2.0);
  // A clear tone, not noise with a bump: far above a frequency between its harmonics.
  EXPECT_GT(sound_hq_test::ToneMagnitude(s, 44100, 440.4), 20 * sound_hq_test::ToneMagnitude(s, 44100, 700));
}

}  // namespace

// While an AVI is recorded the frame's samples go to it too, whether or not a WAV log runs:
// 16-bit little-endian, or 8-bit unsigned (the high byte with its sign flipped).
TEST(WaveLog, SamplesReachTheAviWriterInItsSampleSize) {
  driver_double::Reset();
  driver_double::AviRecording = true;
  const int32_t samples[] = {0x1234, -2, 32767, -32768};
  int32_t savedShift = SampleShift;

  SampleShift = 1;
  WriteWaveSamples(samples, 4);
  EXPECT_EQ(driver_double::AviAudio,
            (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0x7F, 0x00, 0x80}));

  driver_double::AviAudio.clear();
  SampleShift = 0;
  WriteWaveSamples(samples, 4);
  EXPECT_EQ(driver_double::AviAudio, (std::vector<uint8_t>{0x92, 0x7F, 0xFF, 0x00}));

  driver_double::AviAudio.clear();
  driver_double::AviRecording = false;
  WriteWaveSamples(samples, 4);
  EXPECT_TRUE(driver_double::AviAudio.empty());
  SampleShift = savedShift;
}
