// The table of fuzz harnesses: one row per outside input.
#include "harnesses.h"

namespace fuzz {

// Mutant counts keep each fixed-seed run to a few seconds natively and under Wine, and to
// seconds rather than minutes under the sanitizers; the inputs that load a game and run
// frames cost the most per mutant (with the sound on, the high-quality filter most of all),
// and under Wine those that write and read files.
const Target kTargets[] = {
    {"game", RunGame, GameSeeds, 1000},
    {"board", RunBoard, BoardSeeds, 1000},
    {"unif", RunUnif, UnifSeeds, 1000},
    {"ips", RunIps, IpsSeeds, 4000},
    {"archive", RunArchive, ArchiveSeeds, 3000},
    {"movie", RunMovie, MovieSeeds, 1000},
    {"record", RunRecording, RecordingSeeds, 400},
    {"state", RunState, StateSeeds, 1000},
    {"cheats", RunCheats, CheatsSeeds, 1000},
    {"config", RunConfig, ConfigSeeds, 3000},
    {"memwatch", RunMemWatch, MemWatchSeeds, 4000},
    {"netplay", RunNetplay, NetplaySeeds, 1000},
    {"cmdline", RunCommandLine, CommandLineSeeds, 4000},
    {"bot", RunBotFile, BotFileSeeds, 2000},
    {"botexpr", RunBotExpression, BotExpressionSeeds, 4000},
    {"macro", RunMacroFile, MacroFileSeeds, 1000},
    {nullptr, nullptr, nullptr, 0},
};

const Target* FindTarget(const std::string& name) {
  for (const Target* t = kTargets; t->name; t++)
    if (name == t->name) return t;
  return nullptr;
}

}  // namespace fuzz
