// Little-endian helpers, allocation and CRC-32.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/machine/helpers.h"
#include "support/driver_double.h"

// Pins down byte order, short reads, checksum chaining and zero-sized allocation, each test on its
// own small data with no shared fixture.
TEST(Helpers, Le32RoundTripsLeastSignificantByteFirst) {
  uint8_t bytes[4];
  StoreLe32(bytes, 0x12345678u);
  EXPECT_EQ(bytes[0], 0x78);
  EXPECT_EQ(bytes[1], 0x56);
  EXPECT_EQ(bytes[2], 0x34);
  EXPECT_EQ(bytes[3], 0x12);
  EXPECT_EQ(LoadLe32(bytes), 0x12345678u);
}

TEST(Helpers, FileLe32RoundTripAndShortReadLeavesOutputUntouched) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(WriteLe32ToFile(0xCAFEBABEu, f), 4);
  std::fputc(0x11, f);
  std::fputc(0x22, f);
  std::rewind(f);
  uint32_t value = 0;
  EXPECT_EQ(ReadLe32FromFile(&value, f), 1);
  EXPECT_EQ(value, 0xCAFEBABEu);
  // A fresh marker value, so that storing even part of the two leftover bytes would show.
  value = 0xDEADBEEFu;
  EXPECT_EQ(ReadLe32FromFile(&value, f), 0);  // only two bytes left
  EXPECT_EQ(value, 0xDEADBEEFu);
  std::fclose(f);
}

TEST(Helpers, Crc32OfCheckStringAndChaining) {
  const char* digits = "123456789";
  auto* data = reinterpret_cast<const uint8_t*>(digits);
  EXPECT_EQ(CalcCrc32(0, data, 9), 0xCBF43926u);
  // The CRC of the first four bytes seeds the remaining five, so split data gives the one-pass
  // result.
  EXPECT_EQ(CalcCrc32(CalcCrc32(0, data, 4), data + 4, 5), 0xCBF43926u);
  EXPECT_EQ(CalcCrc32(0, data, 0), 0u);
}

// C lets malloc(0) return null, so a bare null check could mistake an empty request for exhausted
// memory.
TEST(Helpers, ZeroSizedAllocationIsNoFailure) {
  driver_double::Reset();
  void* p = AllocateOrReport(0);
  EXPECT_NE(p, nullptr);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  FreeMemory(p);
}
