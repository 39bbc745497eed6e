#pragma once
// How the programs' command lines are read: CLI11 does the parsing, the errors are said in our own words.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cmdline {

struct Wording {
  /// Follows an option's name when it is given without its value ("needs a value").
  const char* noValue;
  /// A CLI11 message "--x: WORD…" loses its colon before this word ("needs ", "wants ").
  const char* joined;
  /// Names a word no option takes ("option", "flag", "argument").
  const char* unknown;
};

struct Parsed {
  bool help = false;
  bool version = false;
  /// Empty when the line was read.
  std::string error;
};

inline std::string Explain(const CLI::ParseError& e, const Wording& w) {
  std::string what = e.what();
  const size_t colon = what.find(": ");
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) && colon != std::string::npos)
    return what.substr(0, colon) + " " + w.noValue;
  if (colon != std::string::npos && what.compare(colon + 2, std::char_traits<char>::length(w.joined), w.joined) == 0)
    what.erase(colon, 1);
  return what;
}

/// Reads `args` (the program's name left out) into what `app` describes.
inline Parsed Parse(CLI::App& app, const std::vector<std::string>& args, const Wording& w) {
  Parsed p;
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    p.help = true;
    return p;
  } catch (const CLI::CallForVersion&) {
    p.version = true;
    return p;
  } catch (const CLI::ParseError& e) {
    p.error = Explain(e, w);
    return p;
  }
  if (!app.remaining().empty()) p.error = std::string("unknown ") + w.unknown + " \"" + app.remaining().front() + "\"";
  return p;
}

}  // namespace cmdline
