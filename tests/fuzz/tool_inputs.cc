// Harnesses of the tool windows' files and texts: the Basic Bot's ".bot" file and its
// expressions, and the macro editor's ".zma" file.
#include <cstring>
#include <string>

#include "drivers/common/tool_windows/basic_bot.h"
#include "drivers/common/tool_windows/macro_editor.h"
#include "harnesses.h"

namespace fuzz {

namespace {

Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

}  // namespace

// ---- Basic Bot file: loaded, then every slot evaluated as a run would --------------------------

bool RunBotFile(const uint8_t* data, size_t size) {
  const bool loaded = LoadBotBytes(data, size) == 1;
  for (int32_t slot = 0; slot < 24; slot++) EvaluateBotSlot(slot);
  return loaded;
}

std::vector<Bytes> BotFileSeeds() {
  std::vector<Bytes> seeds;
  // A file as the window saves it, with a few expressions filled in.
  const std::string path = FilePath("seed.bot");
  if (CoreReady() && SaveBotFileTo(path.c_str()) == 1) {
    Bytes file = ReadBytes(path);
    const char* texts[] = {"500", "frame=30", "ram(48)", "3loop(1ac(5))", "c(300)?x1F:q7"};
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; i++) {
      const size_t at = 4 + i * 1024;
      if (file.size() >= at + std::strlen(texts[i]))
        std::memcpy(file.data() + at, texts[i], std::strlen(texts[i]));
    }
    seeds.push_back(file);
  }
  seeds.push_back(Bytes{'b', 'o', 't', 0, '1', '+', '2'});  // a short file: the rest reads as 0
  return seeds;
}

// ---- Basic Bot expressions --------------------------------------------------------------------

bool RunBotExpression(const uint8_t* data, size_t size) {
  EvaluateBotExpressionBytes(data, size);
  return true;
}

std::vector<Bytes> BotExpressionSeeds() {
  return {Text("1+2*3"),
          Text("frame>10?1000:0"),
          Text("(1?2:3)+4"),
          Text("2loop(2loop(1ac(6)))"),
          Text("mem(16)+ram(2064)/x1F%a5"),
          Text("!=0?5:6"),
          Text("((((((1))))))")};
}

// ---- Macro file: loaded, then every macro's frames shown as the editor lists them -------------

bool RunMacroFile(const uint8_t* data, size_t size) {
  if (LoadMacroFileBytes(data, size) != MACRO_FILE_OK) return false;
  // The stored image of what was loaded must be a well-formed version-2 file again.
  Bytes stored(kMacroFileSize);
  StoreMacroFileBytes(stored.data());
  return LoadMacroFileBytes(stored.data(), stored.size()) == MACRO_FILE_OK;
}

std::vector<Bytes> MacroFileSeeds() {
  Bytes file(kMacroFileSize);
  StoreMacroFileBytes(file.data());  // the macros of a fresh editor
  return {file};
}

}  // namespace fuzz
