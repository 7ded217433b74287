// Public test ROMs, fixture ROMs and the manifest of expected outcomes.
#include "support/test_roms.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace test_roms {

// Locates test ROMs and fixtures, reads files whole and picks one harness's rows out of the
// manifest. Paths are only joined here; whether a file exists shows when it is read.
std::string PublicRomPath(const std::string& relative) {
  const char* root = std::getenv("ZELVAR_TEST_ROMS");
  // A variable set to an empty string counts as unset.
  if (!root || !*root) return "";
  return std::string(root) + "/" + relative;
}

std::string FixturePath(const std::string& name) { return std::string(ZELVAR_FIXTURE_DIR) + "/" + name; }

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> data;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  std::fclose(f);
  return data;
}

// Rows: rom <TAB> harness <TAB> outcome [<TAB> text]; '#' starts a comment line.
std::vector<Expectation> Manifest(const std::string& harness) {
  std::vector<Expectation> rows;
  std::ifstream in(std::string(ZELVAR_SOURCE_DIR) + "/tests/rom_manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF file, which would otherwise end up in the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '\t')) fields.push_back(field);
    // Rows with fewer than three fields are dropped silently, as are those of other harnesses.
    if (fields.size() < 3 || fields[1] != harness) continue;
    rows.push_back({fields[0], fields[1], fields[2], fields.size() > 3 ? fields[3] : ""});
  }
  return rows;
}

}  // namespace test_roms
