// nestest's golden log.
#include "support/nestest_log.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>

// Reads a nestest log line by line, finding the registers and the cycle count by their labels, and
// returns no lines when the file cannot be opened.
std::vector<NestestLogLine> ReadNestestLog(const std::string& path) {
  std::vector<NestestLogLine> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    NestestLogLine line{};
    // %x stores into an unsigned int, so the address is read here and narrowed afterwards.
    unsigned pc = 0;
    size_t regs = text.find("A:");
    size_t cyc = text.find("CYC:");
    if (regs == std::string::npos || cyc == std::string::npos) continue;
    if (std::sscanf(text.c_str(), "%4x", &pc) != 1) continue;
    if (std::sscanf(text.c_str() + regs, "A:%2x X:%2x Y:%2x P:%2x SP:%2x", &line.a, &line.x, &line.y,
                    &line.p, &line.s) != 5)
      continue;
    if (std::sscanf(text.c_str() + cyc, "CYC:%" SCNd64, &line.cycle) != 1) continue;
    line.pc = uint16_t(pc);
    lines.push_back(line);
  }
  return lines;
}
