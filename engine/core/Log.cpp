#include "engine/core/Log.h"

#include <execinfo.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::Log {
namespace {

constexpr size_t kRecentLines = 2000;
// Each start begins a new file and keeps the previous runs' as gapcar.1.log, gapcar.2.log, ...
constexpr size_t kKeptLogs = 4;
constexpr size_t kLogBytes = 8 << 20;

// The last lines, for tests and scripts to check what was logged. Clearing starts a new ring buffer, so the
// logger keeps one forwarding sink for it.
class RecentSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> Ring() {
    std::lock_guard<std::mutex> lock(mutex_);
    return m_ring;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    m_ring = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kRecentLines);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override { m_ring->log(msg); }
  void flush_() override {}

 private:
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> m_ring =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(kRecentLines);
};

std::shared_ptr<RecentSink>& recent() {
  static auto s = std::make_shared<RecentSink>();
  return s;
}

std::vector<std::string> Payloads(size_t maxLines) {
  std::vector<std::string> out;
  for (const auto& m : recent()->Ring()->last_raw(maxLines)) out.emplace_back(m.payload.data(), m.payload.size());
  return out;
}

volatile std::sig_atomic_t g_crashing = 0;

// Not async-signal-safe, but the process is lost anyway: the last lines and where it died are worth the risk.
extern "C" void OnFatalSignal(int sig) {
  if (!g_crashing) {
    g_crashing = 1;
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    if (auto logger = spdlog::default_logger()) {
      logger->critical("fatal signal {} ({}); stack:", sig, ::strsignal(sig));
      if (char** names = ::backtrace_symbols(frames, n)) {
        for (int i = 1; i < n; ++i) logger->critical("  #{} {}", i, names[i]);
      }
      logger->flush();
    }
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void FlushAtExit() {
  if (auto logger = spdlog::default_logger()) logger->flush();
}

}  // namespace

void Init(const std::filesystem::path& dataDir, bool console) {
  std::vector<spdlog::sink_ptr> sinks;
  if (console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  sinks.push_back(recent());
  std::string fileProblem;
  if (!dataDir.empty()) {
    try {
      std::filesystem::create_directories(dataDir);
      sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>((dataDir / "gapcar.log").string(),
                                                                             kLogBytes, kKeptLogs - 1, true));
    } catch (const std::exception& e) {
      fileProblem = e.what();
    }
  }
  auto logger = std::make_shared<spdlog::logger>("gapcar", sinks.begin(), sinks.end());
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->set_level(spdlog::level::debug);
  // Warnings and errors reach the file at once; the rest at exit, when the buffer fills, or at a crash.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  static std::once_flag atExit;
  std::call_once(atExit, [] { std::atexit(FlushAtExit); });
  if (!fileProblem.empty()) spdlog::warn("cannot write the log file in {}: {}", dataDir.string(), fileProblem);
}

void InstallCrashHandler() {
  // backtrace() loads libgcc on first use, which must not happen inside the handler.
  void* warm[1];
  ::backtrace(warm, 1);
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, OnFatalSignal);
}

std::vector<std::string> Recent(size_t maxLines) { return Payloads(maxLines); }
void ClearRecent() { recent()->Clear(); }
bool RecentContains(std::string_view needle) {
  for (const std::string& l : Payloads(0))
    if (l.find(needle) != std::string::npos) return true;
  return false;
}

}  // namespace engine::Log
