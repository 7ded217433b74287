// MD5 message digest (RFC 1321) and its display text.
#pragma once

#include <cstdint>

struct Md5Context {
  uint32_t bitCountLow;  // message length in bits, 64-bit
  uint32_t bitCountHigh;
  uint32_t state[4];   // A, B, C, D
  uint8_t buffer[64];  // the partial block
};

void Md5Init(Md5Context* context);
void Md5Update(Md5Context* context, const uint8_t* bytes, uint32_t length);
void Md5Final(Md5Context* context, uint8_t digest[16]);
// 32 lower-case digits in a static buffer overwritten by each call. Each byte gives its low
// digit first (0xAB -> "ba"): stored movie and netplay texts were made that way.
const char* Md5ToHex(const uint8_t digest[16]);
