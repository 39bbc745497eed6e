/*
 * Appends events as JSON lines to a single log stream shared by the whole process. Each write
 * first calls Open, which keeps the current stream or moves it when the data dir has changed.
 */
#include "game/services/EventLog.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Core.h"

namespace {
// The one open log of the process, with the file it writes; a new engine with another data dir moves it.
struct OpenLog {
  std::filesystem::path file;
  std::ofstream out;
};
OpenLog& Log() {
  static OpenLog log;
  return log;
}
}  // namespace

bool EventLog::Open() {
  engine::Engine* e = engine::Engine::Current();
  if (!e || e->dataDir().empty()) return false;
  const std::filesystem::path file = e->dataDir() / kFileName;
  OpenLog& log = Log();
  if (log.out.is_open() && log.file == file) return true;
  log.out.close();
  // Closing a stream that has no file open sets its fail bit, so the state is reset before the
  // next open.
  log.out.clear();
  log.file.clear();
  std::error_code ec;
  // An error here is not checked on its own: without the folder, the open below fails and is
  // logged.
  std::filesystem::create_directories(e->dataDir(), ec);
  log.out.open(file, std::ios::app);
  if (!log.out) {
    spdlog::error("{}: the analytics event log cannot be opened", file.string());
    return false;
  }
  log.file = file;
  return true;
}

namespace {
bool Write(const nlohmann::json& line) {
  if (!EventLog::Open()) return false;
  OpenLog& log = Log();
  // dump() without an indent escapes line breaks inside strings, so each event stays on one line,
  // as AnalyticsUploader needs.
  log.out << line.dump() << '\n';
  // Flushing puts the event in the file at once and brings a write error to light before the check
  // below.
  log.out.flush();
  if (!log.out) {
    spdlog::error("{}: an analytics event could not be written", log.file.string());
    return false;
  }
  return true;
}
}  // namespace

bool EventLog::Append(const std::string& name, const std::string& value) {
  return Write(nlohmann::json{{"event", name}, {"value", value}});
}

bool EventLog::AppendBare(const std::string& name) { return Write(nlohmann::json{{"event", name}}); }

std::filesystem::path EventLog::File() { return Log().out.is_open() ? Log().file : std::filesystem::path{}; }
