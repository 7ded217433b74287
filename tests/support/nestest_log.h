// nestest's golden log: the registers and the cycle count of each instruction before it runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NestestLogLine {
  uint16_t pc;
  unsigned a, x, y, p, s;
  int64_t cycle;  // the log's CYC column (7 at the first line)
};

// Every instruction line of the log; lines without registers or cycles are passed over.
std::vector<NestestLogLine> ReadNestestLog(const std::string& path);
