// Reading play scripts: any text is either accepted or refused with exit code 2 and the first bad line named,
// a line the text has. Nothing runs, so this reaches many more inputs than the script target does.
#include <algorithm>
#include <sstream>
#include <string>

#include "engine/testing/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::ostringstream out;
  engine::testing::ScriptOptions options;
  options.out = &out;
  // The hooks a game gives the runner, so their verbs are read as the game reads them.
  options.startLevel = [](int, std::string&) { return true; };
  options.screenshot = [](const std::filesystem::path&, std::string&) { return true; };
  const int status = engine::testing::CheckScriptText(text, "fuzz.script", options);
  const std::string said = out.str();
  if (status == 0) {
    if (!said.empty()) fuzz::Broken("an accepted script printed: " + said);
    return 0;
  }
  if (status != 2) fuzz::Broken("exit code " + std::to_string(status) + ": " + said);
  // "fuzz.script:N: script error: …" with N a line of the text.
  const std::string prefix = "fuzz.script:";
  if (said.rfind(prefix, 0) != 0) fuzz::Broken("a refusal that names no line: " + said);
  const size_t lines = size_t(std::count(text.begin(), text.end(), '\n')) + (text.empty() || text.back() == '\n' ? 0 : 1);
  const size_t n = std::strtoul(said.c_str() + prefix.size(), nullptr, 10);
  if (n < 1 || n > lines) fuzz::Broken("a refusal at line " + std::to_string(n) + " of " + std::to_string(lines) + ": " + said);
  if (said.find(": script error: ") == std::string::npos) fuzz::Broken("a refusal that is no script error: " + said);
  return 0;
}
