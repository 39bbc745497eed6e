#include "engine/core/Log.h"

#include <deque>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::Log {
namespace {
// Keeps the last lines so tests and scripts can check what was logged.
class RecentSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> Lines(size_t n) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t start = m_lines.size() > n ? m_lines.size() - n : 0;
    return {m_lines.begin() + long(start), m_lines.end()};
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    m_lines.clear();
  }
  bool Contains(std::string_view needle) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& l : m_lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    m_lines.emplace_back(msg.payload.data(), msg.payload.size());
    if (m_lines.size() > 2000) m_lines.pop_front();
  }
  void flush_() override {}

 private:
  std::deque<std::string> m_lines;
};

std::shared_ptr<RecentSink>& recent() {
  static auto s = std::make_shared<RecentSink>();
  return s;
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
      sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>((dataDir / "gapcar.log").string(), true));
    } catch (const std::exception& e) {
      fileProblem = e.what();
    }
  }
  auto logger = std::make_shared<spdlog::logger>("gapcar", sinks.begin(), sinks.end());
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->set_level(spdlog::level::debug);
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  if (!fileProblem.empty()) spdlog::warn("cannot write the log file in {}: {}", dataDir.string(), fileProblem);
}

std::vector<std::string> Recent(size_t maxLines) { return recent()->Lines(maxLines); }
void ClearRecent() { recent()->Clear(); }
bool RecentContains(std::string_view needle) { return recent()->Contains(needle); }

}  // namespace engine::Log
