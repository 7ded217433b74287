// The frame buffer as the named block "zelv.XBuf": another process maps it and sees the
// frame as it is drawn (Windows only; natively the block is private memory).
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/machine/shared_memory.h"
#include "core/ppu/video.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "video_fixture.h"

namespace {

// Runs xbuf_reader (beside this program) and returns the bytes it saw, or its exit code
// as text.
std::string ReadFromOtherProcess(uint32_t offset, uint32_t count) {
  char self[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string dir(self, n);
  dir = dir.substr(0, dir.find_last_of("\\/") + 1);
  std::string out = driver_double::BaseDir() + "\\xbuf_seen.bin";
  std::string command = "\"" + dir + "xbuf_reader.exe\" " + std::to_string(offset) + " " +
                        std::to_string(count) + " \"" + out + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return "cannot start " + command;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (code != 0) return "exit " + std::to_string(code);
  std::ifstream in(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SharedFrame : public video_test::VideoTest {};

TEST_F(SharedFrame, AnotherProcessSeesTheLiveFrame) {
  // All Wine processes of one prefix share one wineserver: when another program holds the
  // name, this core is the second instance and keeps its frame private.
  if (XBufShared.kind != SHARED_MAPPING) GTEST_SKIP() << "zelv.XBuf belongs to another process";
  video_test::LoadGameIn("shared");
  rom_harness::RunFrames(3);
  const uint32_t offset = 100 * 256;
  for (uint32_t i = 0; i < 256; i++) XBuf[offset + i] = uint8_t(i ^ 0x5A);
  std::string seen = ReadFromOtherProcess(offset, 256);
  ASSERT_EQ(seen.size(), 256u) << seen;
  EXPECT_EQ(0, std::memcmp(seen.data(), XBuf + offset, 256));
  // A new frame replaces the row; the other process sees the new bytes.
  rom_harness::RunFrames(1);
  seen = ReadFromOtherProcess(offset, 256);
  ASSERT_EQ(seen.size(), 256u) << seen;
  EXPECT_EQ(0, std::memcmp(seen.data(), XBuf + offset, 256));
  EXPECT_NE(uint8_t(seen[1]), uint8_t(1 ^ 0x5A));
}

}  // namespace
#endif
