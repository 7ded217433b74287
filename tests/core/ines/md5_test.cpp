// MD5 against the RFC 1321 test suite, piecewise feeding, and the display text.
#include "core/loaders/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each call writes two digits plus a terminator that the next call overwrites, so 16 bytes need 32
// characters and one final zero: 33 in all. The high digit comes first, as in the published
// digests.
std::string Hex(const uint8_t d[16]) {
  char text[33];
  for (int i = 0; i < 16; i++) std::snprintf(text + 2 * i, 3, "%02x", d[i]);
  return text;
}

// Hashes the whole message in a single update; the piecewise test takes this result as its
// reference.
std::string Digest(const std::string& message) {
  Md5Context c;
  Md5Init(&c);
  Md5Update(&c, reinterpret_cast<const uint8_t*>(message.data()), uint32_t(message.size()));
  uint8_t d[16];
  Md5Final(&c, d);
  return Hex(d);
}

TEST(Md5, Rfc1321TestSuite) {
  const struct {
    const char* message;
    const char* digest;
  } kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890"
       "123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Digest(c.message), c.digest) << '"' << c.message << '"';
}

// Block boundaries are where a partial-buffer fault shows: the same 1000 bytes fed in
// pieces of 1, 63, 64 and 65 bytes give the one-call digest.
TEST(Md5, PiecesGiveTheSameDigest) {
  std::string message;
  // 37 is odd, so every run of 256 bytes holds each byte value once and neighbouring 64-byte
  // blocks differ; a block lost or hashed twice changes the digest.
  for (int i = 0; i < 1000; i++) message.push_back(char(i * 37 + 11));
  std::string whole = Digest(message);
  for (uint32_t piece : {1u, 63u, 64u, 65u}) {
    Md5Context c;
    Md5Init(&c);
    for (uint32_t at = 0; at < message.size(); at += piece) {
      // The last piece is cut to what remains: 1000 bytes leave 55 after pieces of 63, 40 after 64
      // and 25 after 65.
      uint32_t n = std::min<uint32_t>(piece, uint32_t(message.size()) - at);
      Md5Update(&c, reinterpret_cast<const uint8_t*>(message.data()) + at, n);
    }
    uint8_t d[16];
    Md5Final(&c, d);
    EXPECT_EQ(Hex(d), whole) << "pieces of " << piece;
  }
}

TEST(Md5, HexTextPutsTheLowDigitFirst) {
  Md5Context c;
  Md5Init(&c);
  Md5Update(&c, reinterpret_cast<const uint8_t*>("abc"), 3);
  uint8_t d[16];
  Md5Final(&c, d);
  // Md5ToHex swaps the digits within each byte, unlike Hex above: the digest starts 90 01 50, the
  // text 09 10 05.
  EXPECT_STREQ(Md5ToHex(d), "09100589c32df40b6d69f3d7821ef727");
}

}  // namespace
