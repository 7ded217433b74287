// hq2x and hq3x against their published case tables, read here from the TSV files and worked
// out channel by channel, apart from the magnifiers' compiled dispatch: every pattern, both
// outcomes of every difference test inside a pattern, and whole random pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/common/magnifiers/hq2x.h"
#include "drivers/common/magnifiers/hq3x.h"
#include "drivers/common/magnifiers/hq_common.h"

namespace {

// One rule of a table row: a mean of neighbours, or a test between two neighbours choosing one
// of two means.
struct Mean {
  std::vector<std::pair<int, uint32_t>> terms;  // neighbour, weight
};
struct Row {
  int testA = 0, testB = 0;  // 0: no test
  Mean ifDiffer, ifAlike;
};

Mean ParseMean(const std::string& id) {
  static const std::map<int, std::vector<uint32_t>> kWeights = {
      {1, {3, 1}},    {2, {2, 1, 1}}, {3, {7, 1}}, {4, {2, 7, 7}}, {5, {1, 1}},
      {6, {5, 2, 1}}, {7, {6, 1, 1}}, {8, {5, 3}}, {9, {2, 3, 3}}, {10, {14, 1, 1}}};
  Mean m;
  if (id == "W5") {
    m.terms = {{5, 1}};
    return m;
  }
  const size_t underscore = id.find('_');
  const std::vector<uint32_t>& w = kWeights.at(std::stoi(id.substr(1, underscore - 1)));
  const std::string args = id.substr(underscore + 1);
  EXPECT_EQ(args.size(), w.size()) << id;
  for (size_t i = 0; i < args.size() && i < w.size(); i++) m.terms.push_back({args[i] - '0', w[i]});
  return m;
}

Row ParseRow(const std::string& rule) {
  Row row;
  if (rule[0] == 'D') {
    row.testA = rule[1] - '0';
    row.testB = rule[2] - '0';
    const size_t colon = rule.find(':');
    row.ifDiffer = ParseMean(rule.substr(4, colon - 4));
    row.ifAlike = ParseMean(rule.substr(colon + 1));
  } else {
    row.ifDiffer = row.ifAlike = ParseMean(rule);
  }
  return row;
}

// rows[pattern][pixel], pixels row by row within the block.
std::vector<std::vector<Row>> ReadTable(const std::string& name, int factor) {
  std::ifstream in(std::string(ZELVAR_SOURCE_DIR) + "/drivers/common/magnifiers/hq_cases/" + name + "-cases.tsv");
  std::vector<std::vector<Row>> rows(256, std::vector<Row>(factor * factor));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "pattern\tpixel\trule");
  int count = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int pattern;
    std::string pixel, rule;
    fields >> pattern >> pixel >> rule;
    rows.at(pattern).at((pixel[0] - '0') * factor + (pixel[1] - '0')) = ParseRow(rule);
    count++;
  }
  EXPECT_EQ(count, 256 * factor * factor) << name;
  return rows;
}

// Truncating per-channel mean of the neighbours' colour-table values.
uint32_t Evaluate(const Mean& m, const uint16_t* w) {
  uint32_t total = 0, r = 0, g = 0, b = 0;
  for (auto [k, weight] : m.terms) {
    const uint32_t c = HqColourOf(w[k]);
    total += weight, r += weight * (c >> 16), g += weight * ((c >> 8) & 0xFF), b += weight * (c & 0xFF);
  }
  return ((r / total) << 16) | ((g / total) << 8) | (b / total);
}

bool Differ(uint16_t a, uint16_t b) { return a != b && HqYuvDiffers(HqYuvOf(a), HqYuvOf(b)); }

uint32_t PatternOf(const uint16_t* w) {
  const int order[8] = {1, 2, 3, 4, 6, 7, 8, 9};
  uint32_t p = 0;
  for (int i = 0; i < 8; i++)
    if (Differ(w[order[i]], w[5])) p |= 1u << i;
  return p;
}

uint32_t Expected(const Row& row, const uint16_t* w) {
  if (row.testA && Differ(w[row.testA], w[row.testB])) return Evaluate(row.ifDiffer, w);
  return Evaluate(row.ifAlike, w);
}

using Apply = void (*)(const uint16_t*, void*, uint32_t, uint32_t, uint32_t);
struct Magnifier {
  const char* name;
  int factor;
  Apply apply;
};
const Magnifier kMagnifiers[] = {{"hq2x", 2, ApplyHq2x}, {"hq3x", 3, ApplyHq3x}};

class HqCaseTables : public ::testing::TestWithParam<Magnifier> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(BuildHq2xTables(), 1);
    ASSERT_EQ(BuildHq3xTables(), 1);
  }
  static void TearDownTestSuite() {
    FreeHq2xTables();
    FreeHq3xTables();
  }
};

// Greys Pack(n, 2n, n): Y is 6n, so levels 9 or more apart differ and levels 8 or fewer apart
// are alike. Around the centre level 10: alike levels for the neighbours that must not differ
// from it, and differing levels, some alike among themselves, for those that must.
uint16_t Grey(uint32_t n) { return static_cast<uint16_t>((n << 11) | ((2 * n) << 5) | n); }
const uint32_t kCentre = 10;
const std::vector<uint32_t> kAlikeLevels = {10, 16};
const std::vector<uint32_t> kDifferentLevels = {0, 19, 24, 30};

// For every pattern, neighbourhoods whose edge neighbours (2, 4, 6, 8) take every level of
// their group: the difference tests inside a pattern, which compare edge neighbours, meet
// both outcomes. The 3x3 picture's centre block must match the table row by row; each test
// row must also meet each outcome once where its two means give different colours, so that a
// swapped or ignored test would show.
TEST_P(HqCaseTables, EveryPatternAndEveryTestOutcomeFollowsTheTable) {
  const Magnifier m = GetParam();
  const int cells = m.factor * m.factor;
  const auto rows = ReadTable(m.name, m.factor);
  const int order[8] = {1, 2, 3, 4, 6, 7, 8, 9};
  const int edges[4] = {2, 4, 6, 8};
  // shown[pattern][pixel]: bit 0 the alike outcome seen with distinct means, bit 1 differ.
  std::vector<std::vector<int>> shown(256, std::vector<int>(cells, 0));
  std::vector<uint32_t> dst(static_cast<size_t>(cells) * 9);
  for (uint32_t pattern = 0; pattern < 256; pattern++) {
    uint16_t w[10];
    const std::vector<uint32_t>* group[10] = {};
    for (int i = 0; i < 8; i++) group[order[i]] = (pattern >> i & 1) ? &kDifferentLevels : &kAlikeLevels;
    w[5] = Grey(kCentre);
    for (int k : {1, 3, 7, 9}) w[k] = Grey(group[k]->front());
    uint32_t choices = 1;
    for (int k : edges) choices *= static_cast<uint32_t>(group[k]->size());
    for (uint32_t choice = 0; choice < choices; choice++) {
      uint32_t rest = choice;
      for (int k : edges) {
        w[k] = Grey((*group[k])[rest % group[k]->size()]);
        rest /= static_cast<uint32_t>(group[k]->size());
      }
      ASSERT_EQ(PatternOf(w), pattern);
      const uint16_t picture[9] = {w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9]};
      const uint32_t pitch = static_cast<uint32_t>(m.factor) * 3;
      m.apply(picture, dst.data(), 3, 3, pitch * 4);
      for (int cell = 0; cell < cells; cell++) {
        const Row& row = rows[pattern][cell];
        const uint32_t got = dst[(m.factor + cell / m.factor) * pitch + m.factor + cell % m.factor];
        ASSERT_EQ(got, Expected(row, w)) << m.name << " pattern " << pattern << " pixel " << cell / m.factor
                                         << cell % m.factor << " choice " << choice;
        if (row.testA && Evaluate(row.ifDiffer, w) != Evaluate(row.ifAlike, w))
          shown[pattern][cell] |= Differ(w[row.testA], w[row.testB]) ? 2 : 1;
      }
    }
  }
  for (uint32_t pattern = 0; pattern < 256; pattern++) {
    for (int cell = 0; cell < cells; cell++) {
      if (rows[pattern][cell].testA) {
        EXPECT_EQ(shown[pattern][cell], 3) << m.name << " pattern " << pattern << " pixel " << cell;
      }
    }
  }
}

// Whole pictures of few, partly alike colours, edges included (missing neighbours repeat the
// pixel's own row or column), against the table worked out pixel by pixel.
TEST_P(HqCaseTables, RandomPicturesMatchTheTablePixelByPixel) {
  const Magnifier m = GetParam();
  const auto rows = ReadTable(m.name, m.factor);
  std::mt19937 rng(515);
  const std::vector<uint16_t> colours = {Grey(10), Grey(16), Grey(19), Grey(24),
                                         0xF800,   0x07E0,   0x001F,   0xFFFF};
  const uint32_t width = 17, height = 11, f = static_cast<uint32_t>(m.factor), pitch = width * f;
  std::vector<uint16_t> pic(width * height);
  std::vector<uint32_t> dst(pitch * height * f);
  for (int round = 0; round < 60; round++) {
    const size_t palette = 2 + round % (colours.size() - 1);
    for (auto& p : pic) p = colours[rng() % palette];
    m.apply(pic.data(), dst.data(), width, height, pitch * 4);
    for (uint32_t y = 0; y < height; y++) {
      for (uint32_t x = 0; x < width; x++) {
        uint16_t w[10];
        for (int k = 1; k <= 9; k++) {
          const int dx = (k - 1) % 3 - 1, dy = (k - 1) / 3 - 1;
          const uint32_t nx = (x == 0 && dx < 0) || (x + 1 == width && dx > 0) ? x : x + dx;
          const uint32_t ny = (y == 0 && dy < 0) || (y + 1 == height && dy > 0) ? y : y + dy;
          w[k] = pic[ny * width + nx];
        }
        const uint32_t pattern = PatternOf(w);
        for (uint32_t cell = 0; cell < f * f; cell++) {
          const uint32_t got = dst[(y * f + cell / f) * pitch + x * f + cell % f];
          ASSERT_EQ(got, Expected(rows[pattern][cell], w))
              << m.name << " round " << round << " at " << x << "," << y << " pattern " << pattern << " cell "
              << cell;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Both, HqCaseTables, ::testing::ValuesIn(kMagnifiers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
