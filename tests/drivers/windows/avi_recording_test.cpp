// AVI recording under Wine: a recording with full (uncompressed) frames and PCM sound opens
// again with the right stream formats, lengths and bottom-up pixels; without sound there is
// no audio stream; cancelling the codec choice leaves no recording.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/video/avi.h"
#include "drivers/windows/video/video.h"

namespace {

// The tests start a recording in the temp folder, stop it, and check either the recorder's globals
// or the file as the system's AVI library reads it back. StartAviRecording asks for a codec
// through the ChooseAviCompression pointer, so a function stored there answers without a dialog:
// this one picks uncompressed video and returns 1, the other cancels. The fixture saves the
// palette pointer and sound settings, installs known values, and restores the saved ones after
// stopping any recording still open.
int32_t ChooseFullFrames(PAVISTREAM, AVICOMPRESSOPTIONS* options, int32_t* owned) {
  *options = AVICOMPRESSOPTIONS{};
  options->fccType = streamtypeVIDEO;
  options->fccHandler = comptypeDIB;
  *owned = 0;
  return 1;
}

// Returning 0 means the choice was cancelled. The options stay unwritten, and StartAviRecording
// then returns 0 too.
int32_t CancelChoice(PAVISTREAM, AVICOMPRESSOPTIONS*, int32_t*) { return 0; }

// The process id keeps test processes running side by side apart: "sound.avi" in process 1234
// becomes zelvar-avi-1234-sound.avi. GetTempPathA ends its result with a backslash, so the name is
// appended directly.
std::string TempAvi(const char* name) {
  char base[MAX_PATH];
  GetTempPathA(sizeof(base), base);
  std::string path = std::string(base) + "zelvar-avi-" + std::to_string(GetCurrentProcessId()) + "-" + name;
  // Removing a file that does not exist is no error, so a first run passes here too.
  std::filesystem::remove(path);
  return path;
}

class AviRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPalette = ColorPalette;
    savedEnabled = SoundEnabled;
    savedRate = SoundRate;
    savedShift = SampleShift;
    std::memset(palette, 0, sizeof(palette));
    // An entry takes four bytes, so colour 5 starts at byte 20. The three channels differ so that
    // a swapped channel order would show in the pixel checks.
    palette[5 * 4 + 0] = 0x11;  // red
    palette[5 * 4 + 1] = 0x22;  // green
    palette[5 * 4 + 2] = 0x33;  // blue
    // ColorPalette now points into the fixture object, so TearDown has to put the old pointer back
    // before that object is destroyed.
    ColorPalette = palette;
    ChooseAviCompression = ChooseFullFrames;
    AviPartCount = 0;
    // The usual drawn range: 224 lines from 8 on NTSC.
    SetScanlineRanges(8, 231, 0, 239);
  }
  void TearDown() override {
    // This comes first because a failed ASSERT can leave a recording open, and it should end
    // before the palette and sound settings it was started with change.
    StopAviRecording();
    ColorPalette = savedPalette;
    SoundEnabled = savedEnabled;
    SoundRate = savedRate;
    SampleShift = savedShift;
  }
  uint8_t palette[kColorPaletteSize];
  uint8_t* savedPalette;
  int32_t savedEnabled, savedRate, savedShift;
};

TEST_F(AviRecordingTest, FullFramesAndPcmSoundReopenWithTheirFormats) {
  SoundEnabled = 1;
  SoundRate = 44100;
  // A shift of 1 means two bytes a sample, which is why 16 bits and a block of 2 bytes are
  // expected below.
  SampleShift = 1;
  int32_t first = 0, last = 0;
  GetScanlineRange(&first, &last);
  const int32_t lines = last - first + 1;
  std::string path = TempAvi("sound.avi");
  ASSERT_EQ(StartAviRecording(path.c_str()), 1);
  EXPECT_TRUE(IsAviRecording());

  // The first drawn line in colour 5, everything else colour 0.
  std::vector<uint8_t> frame(256 * 240, 0);
  std::memset(frame.data() + first * 256, 5, 256);
  // 735 samples are one sixtieth of a second at 44100 Hz. The two bytes of 0x1234 differ, so a
  // byte swap would be noticed.
  std::vector<int16_t> samples(735, 0x1234);
  for (int i = 0; i < 3; i++) {
    WriteAviFrame(frame.data());
    WriteAviAudio(samples.data(), int32_t(samples.size()));
  }
  EXPECT_EQ(AviRecording->framesWritten, 3u);
  EXPECT_EQ(AviRecording->audioSamplesWritten, 3u * 735);
  EXPECT_EQ(AviRecording->valid, 1);
  // The counters are read before this call, because afterwards there is no recording for
  // AviRecording to describe.
  StopAviRecording();
  EXPECT_FALSE(IsAviRecording());

  AVIFileInit();
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM video = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
  AVISTREAMINFOA info = {};
  ASSERT_EQ(AVIStreamInfoA(video, &info, sizeof(info)), AVIERR_OK);
  EXPECT_EQ(info.dwLength, 3u);
  EXPECT_EQ(info.dwScale, kAviScale);
  EXPECT_EQ(info.dwRate, GetFrameRate());
  BITMAPINFOHEADER format = {};
  LONG formatSize = sizeof(format);
  ASSERT_EQ(AVIStreamReadFormat(video, 0, &format, &formatSize), AVIERR_OK);
  EXPECT_EQ(format.biWidth, 256);
  EXPECT_EQ(format.biHeight, lines);
  EXPECT_EQ(format.biBitCount, 24);
  EXPECT_EQ(format.biCompression, DWORD(BI_RGB));
  // A 24-bit line of 256 pixels takes 768 bytes, already a multiple of four, so the rows carry no
  // padding.
  std::vector<uint8_t> pixels(size_t(lines) * kAviBytesPerLine);
  LONG bytes = 0;
  // Frame numbers start at 0, so this reads one frame, the third and last.
  ASSERT_EQ(AVIStreamRead(video, 2, 1, pixels.data(), LONG(pixels.size()), &bytes, nullptr), AVIERR_OK);
  EXPECT_EQ(bytes, LONG(pixels.size()));
  // Stored bottom-up: the first drawn line is the last row, as blue, green, red.
  const uint8_t* top = pixels.data() + size_t(lines - 1) * kAviBytesPerLine;
  EXPECT_EQ(top[0], 0x33);
  EXPECT_EQ(top[1], 0x22);
  EXPECT_EQ(top[2], 0x11);
  // The first stored byte belongs to the last drawn line, which is colour 0 and therefore black.
  EXPECT_EQ(pixels[0], 0);

  PAVISTREAM audio = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
  WAVEFORMATEX wave = {};
  LONG waveSize = sizeof(wave);
  ASSERT_EQ(AVIStreamReadFormat(audio, 0, &wave, &waveSize), AVIERR_OK);
  EXPECT_EQ(wave.wFormatTag, WAVE_FORMAT_PCM);
  EXPECT_EQ(wave.nChannels, 1);
  EXPECT_EQ(wave.nSamplesPerSec, 44100u);
  EXPECT_EQ(wave.wBitsPerSample, 16);
  EXPECT_EQ(wave.nBlockAlign, 2);
  int16_t heard[2] = {};
  LONG heardBytes = 0;
  ASSERT_EQ(AVIStreamRead(audio, 0, 1, heard, sizeof(heard), &heardBytes, nullptr), AVIERR_OK);
  EXPECT_EQ(heard[0], 0x1234);
  AVIStreamRelease(audio);
  AVIStreamRelease(video);
  AVIFileRelease(file);
  AVIFileExit();

  // Every sample is in the file: the audio stream's data chunks ("01wb") hold 3 x 735 of them.
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  data = data.substr(0, data.find("idx1"));  // the chunks, not their index entries
  uint64_t audioBytes = 0;
  // A chunk is a four-byte tag, a four-byte length and then its data. The bound keeps the length
  // read inside the string, and the search goes on just after the header. The sample bytes 0x34
  // and 0x12 cannot spell the tag by chance.
  for (size_t at = data.find("01wb"); at != std::string::npos && at + 8 <= data.size();
       at = data.find("01wb", at + 8)) {
    uint32_t size = 0;
    std::memcpy(&size, data.data() + at + 4, 4);
    audioBytes += size;
  }
  EXPECT_EQ(audioBytes, 3u * 735 * 2);
}

TEST_F(AviRecordingTest, WithSoundOffOnlyVideoIsRecorded) {
  SoundEnabled = 0;
  std::string path = TempAvi("silent.avi");
  ASSERT_EQ(StartAviRecording(path.c_str()), 1);
  std::vector<uint8_t> frame(256 * 240, 0);
  WriteAviFrame(frame.data());
  uint8_t quiet[100] = {};
  WriteAviAudio(quiet, 100);  // no audio stream: ignored
  StopAviRecording();

  AVIFileInit();
  PAVIFILE file = nullptr;
  ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
  PAVISTREAM stream = nullptr;
  ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
  EXPECT_EQ(AVIStreamLength(stream), 1);
  AVIStreamRelease(stream);
  PAVISTREAM audio = nullptr;
  // A stream type that is not in the file makes the library return an error, which proves that no
  // empty audio stream was written.
  EXPECT_NE(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
  AVIFileRelease(file);
  AVIFileExit();
}

TEST_F(AviRecordingTest, CancelledCodecChoiceLeavesNoRecording) {
  ChooseAviCompression = CancelChoice;
  std::string path = TempAvi("cancel.avi");
  EXPECT_EQ(StartAviRecording(path.c_str()), 0);
  EXPECT_FALSE(IsAviRecording());
  EXPECT_STREQ(AviBaseName, "");
}

TEST_F(AviRecordingTest, PartNamesComeFromTheBaseAndExtension) {
  SoundEnabled = 0;
  std::string path = TempAvi("long.avi");
  ASSERT_EQ(StartAviRecording(path.c_str()), 1);
  EXPECT_EQ(std::string(AviExtension), ".avi");
  StartNextAviPart();  // as if the first part had reached its size
  ASSERT_TRUE(IsAviRecording());
  EXPECT_EQ(AviPartCount, 1);
  // Dropping the four characters of ".avi" turns long.avi into long_part2.avi. The count is 1
  // while the name says 2, since the first file carries no part number.
  std::string second = path.substr(0, path.size() - 4) + "_part2.avi";
  EXPECT_TRUE(std::filesystem::exists(second));
  // The base name must stay that of the first file; otherwise a third part would be named after
  // the second.
  EXPECT_EQ(std::string(AviBaseName) + AviExtension, path);
  StopAviRecording();
}

}  // namespace
#endif
