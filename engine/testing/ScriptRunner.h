#pragma once
/// Scripted play-throughs: a text file of verbs, one per line, played against a running engine through the real
/// input path (see docs/scripts.md for the verbs). `gapcar --script FILE` runs one headless.
///
/// Exit codes: 0 when every line ran and every expectation held; 1 when an expectation failed (the line number,
/// what was expected and what was seen are printed); 2 for a script error (unknown verb, bad arguments, missing
/// object, unreadable file), naming the line.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace engine::testing {

struct ScriptOptions {
  /// Where the runner reports (stderr when null).
  std::ostream* out = nullptr;
  /// Print each line before running it.
  bool echo = false;
  /// Starts level `level` (from 1); the game supplies it. Without it the verb "level" is a script error.
  /// Returns false with `error` set when the level cannot be started.
  std::function<bool(int level, std::string& error)> startLevel;
  /// Saves the next drawn frame as a PNG; the platform layer supplies it. Without it "screenshot" is a script error.
  std::function<bool(const std::filesystem::path& file, std::string& error)> screenshot;
  /// Called after every frame the script runs (a window presents the frame here; `gapcar --script --window`).
  std::function<void()> afterFrame;
  /// Longest wait an "expect … within" may ask for, in seconds of game time.
  double maxWithinSeconds = 600;
};

/// Reads script text without running it: 0 when every line is a verb with arguments it takes, else 2 with the
/// first bad line reported as a run would report it. Objects, keys and the scene are only known as a script runs.
/// The runners call it first, so a script with a bad line plays nothing.
int CheckScriptText(std::string_view text, const std::string& name, const ScriptOptions& options = {});
/// Plays the script `file` on `engine`. See the header comment for the exit codes.
int RunScript(Engine& engine, const std::filesystem::path& file, const ScriptOptions& options = {});
/// Plays script text; `name` stands for the file in messages.
int RunScriptText(Engine& engine, std::string_view text, const std::string& name, const ScriptOptions& options = {});

}  // namespace engine::testing
