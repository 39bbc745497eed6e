/*
 * Turns the command line into a CheckArgs and builds the help and version text. ParseCheckArgs and
 * CheckUsage each set up a fresh CLI::App through Describe, so the flags that are accepted and the
 * flags that are printed come from one place. Describe ties the app to variables of its caller,
 * which must live until the parse is over.
 */
#include "app/check/CheckOptions.h"

#include <system_error>

#include <CLI/CLI.hpp>

#include "app/CliParse.h"

#ifndef GAPCAR_VERSION
#define GAPCAR_VERSION "0"
#endif

namespace check {

namespace {

// A CLI11 validator returns an empty string for a good value and the message otherwise; the
// error_code overload keeps a file system error from throwing.
const CLI::Validator kFolder(
    [](std::string& v) {
      std::error_code ec;
      if (v.empty()) return std::string("needs a folder");
      return std::filesystem::is_directory(v, ec) ? std::string() : "\"" + v + "\" is not a folder";
    },
    "");

void Describe(CLI::App& cli, CheckOptions& o, std::string& assets) {
  auto f = std::make_shared<CLI::Formatter>();
  f->label("Usage", "usage");
  f->label("OPTIONS", "options");
  f->column_width(16);
  cli.formatter(f);
  cli.allow_extras();
  cli.set_help_flag("-h,--help", "this text");
  cli.set_version_flag("--version", "gapcar-check " GAPCAR_VERSION, "print the version and exit");
  cli.add_option("--assets", assets, "the assets folder to check")->type_name("DIR")->check(kFolder);
  cli.add_flag("-q,--quiet", o.quiet, "print the problems only, without the summary line");
  cli.footer("Exit status: 0 no problems, 1 problems found, 2 bad arguments.");
}


}  // namespace

CheckArgs ParseCheckArgs(const std::vector<std::string>& args) {
  CheckArgs r;
  CLI::App cli("", "gapcar-check");
  std::string assets;
  Describe(cli, r.options, assets);
  const cmdline::Parsed p = cmdline::Parse(cli, args, {"needs a folder", "needs ", "argument"});
  r.options.help = p.help;
  r.options.version = p.version;
  r.error = p.error;
  // With help, version or an error, assets stays empty even if --assets was given.
  if (p.help || p.version || !p.error.empty()) return r;
  r.options.assets = assets;
  return r;
}

std::string CheckVersion() { return GAPCAR_VERSION; }

std::string CheckUsage() {
  CLI::App cli("", "gapcar-check");
  CheckOptions o;
  std::string assets;
  Describe(cli, o, assets);
  // The first line says what the checker does, after the usage line.
  std::string help = cli.help();
  // Without a newline, npos + 1 wraps to 0, so the added text would come first and the whole help
  // after it.
  const size_t eol = help.find('\n');
  return help.substr(0, eol + 1) +
         "  Checks every scene, prefab and level under DIR (default: the game's assets) and prints each problem\n"
         "  as file:/json/pointer: message, sorted by file.\n" +
         help.substr(eol + 1);
}

}  // namespace check
