// Helpers of the configuration tests: build record bytes, write and read whole files.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/driver_double.h"

namespace config_test {

inline std::string Le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = char(v >> (8 * i));
  return s;
}
// One record: key with its NUL, the length, the value.
inline std::string Record(const std::string& key, const std::string& value) {
  return key + std::string(1, '\0') + Le32(uint32_t(value.size())) + value;
}
inline std::string Int32(int32_t v) { return Le32(uint32_t(v)); }
inline std::string Path(const std::string& name) { return driver_double::BaseDir() + "/" + name; }
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The (key, length) of every record of a well-formed file.
inline std::vector<std::pair<std::string, uint32_t>> ParseRecords(const std::string& bytes) {
  std::vector<std::pair<std::string, uint32_t>> out;
  size_t p = 0;
  while (p < bytes.size()) {
    size_t nul = bytes.find('\0', p);
    if (nul == std::string::npos || nul + 5 > bytes.size()) break;
    std::string key = bytes.substr(p, nul - p);
    uint32_t length = 0;
    for (int i = 0; i < 4; i++) length |= uint32_t(uint8_t(bytes[nul + 1 + i])) << (8 * i);
    out.emplace_back(key, length);
    p = nul + 5 + length;
  }
  return out;
}

}  // namespace config_test
