/*
 * Reads unsent lines from the event log and posts them to the configured collector, one request at
 * a time. Update finds the stored offset, gathers whole lines after it and passes them to Send
 * with the offset where they end. That offset is stored only after a successful answer, so a
 * failed batch is read again from the same place. Failures also push back the next attempt through
 * m_retryAt.
 */
#include "game/services/AnalyticsUploader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/net/Http.h"
#include "game/services/EventLog.h"
#include "game/services/ServiceSettings.h"

GAPCAR_REFLECT(AnalyticsUploader, engine::Behaviour) {}

namespace {

// Gives an empty path when no engine runs or it has no data dir; callers treat that as nothing to
// read or write.
std::filesystem::path DataFile(const char* name) {
  engine::Engine* e = engine::Engine::Current();
  return e && !e->dataDir().empty() ? e->dataDir() / name : std::filesystem::path{};
}

void StoreOffset(std::uintmax_t offset) {
  const std::filesystem::path file = DataFile(AnalyticsUploader::kSentFile);
  if (file.empty()) return;
  // Written aside and renamed over, so a kill mid-write leaves the old offset, never a torn one.
  const std::filesystem::path tmp = file.string() + ".tmp";
  {
    // The inner block closes the stream, and with it flushes the number, before the file is
    // renamed.
    std::ofstream out(tmp, std::ios::trunc);
    out << offset << '\n';
    if (!out) return;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
}

}  // namespace

std::uintmax_t AnalyticsUploader::SentOffset() {
  std::ifstream in(DataFile(kSentFile));
  std::uintmax_t offset = 0;
  // A missing or unreadable offset counts as 0, so the log is sent from its beginning.
  if (!(in >> offset)) return 0;
  return offset;
}

void AnalyticsUploader::Start() {
  AnalyticsUploader* first = Instance();
  if (first && first != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
}

void AnalyticsUploader::Update() {
  const float now = engine::Time::unscaledTime();
  if (m_inFlight || now < m_nextCheck || now < m_retryAt) return;
  m_nextCheck = now + 1.0f;
  const ServiceSettings& settings = ServiceSettings::Get();
  if (settings.analyticsCollector.empty()) return;
  const std::filesystem::path log = DataFile(EventLog::kFileName);
  std::error_code ec;
  const std::uintmax_t size = log.empty() ? 0 : std::filesystem::file_size(log, ec);
  // Ends the check when the log's size cannot be read, as when no event has been written yet.
  if (ec) return;
  std::uintmax_t from = SentOffset();
  if (from > size) from = 0;  // a new log
  if (from == size) return;
  // Binary mode keeps the byte count exact, since each line adds its length plus one for the
  // newline. From offset 0, the lines "ab", "" and "cde" move end to 3, 4 and 8, and two of them
  // are sent: blank lines are passed over but still counted.
  std::ifstream in(log, std::ios::binary);
  in.seekg(std::streamoff(from));
  std::vector<std::string> lines;
  std::uintmax_t end = from;
  for (std::string line; int(lines.size()) < settings.analyticsBatch && std::getline(in, line);) {
    if (in.eof()) break;  // a line still being written
    end += line.size() + 1;
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (lines.empty()) return;
  // A full batch goes at once; a smaller one waits until analyticsUploadSeconds have passed since
  // the last success.
  const bool full = int(lines.size()) >= settings.analyticsBatch;
  if (!full && now - m_lastSent < settings.analyticsUploadSeconds) return;
  Send(std::move(lines), end);
}

void AnalyticsUploader::Send(std::vector<std::string> lines, std::uintmax_t end) {
  engine::net::HttpClient* http = engine::net::Http();
  if (!http) return;
  const ServiceSettings& settings = ServiceSettings::Get();
  engine::net::HttpRequest request;
  request.method = "POST";
  request.url = settings.analyticsCollector;
  request.headers = {"Content-Type: application/x-ndjson"};
  for (const std::string& l : lines) request.body += l + "\n";
  request.connectTimeout = settings.connectTimeout;
  request.totalTimeout = settings.totalTimeout;
  request.maxBytes = 4096;  // the answer is only a status
  // Set before the call so that the callback's reset comes after it, however soon the answer
  // arrives.
  m_inFlight = true;
  // The answer may come after this object is destroyed; the callback then finds no uploader and
  // does nothing.
  engine::Ref<AnalyticsUploader> self(this);
  const size_t count = lines.size();
  http->Send(std::move(request), [self, end, count](const engine::net::HttpResponse& r) {
    AnalyticsUploader* u = self.Get();
    if (!u) return;
    u->m_inFlight = false;
    const float now = engine::Time::unscaledTime();
    if (r.ok()) {
      StoreOffset(end);
      u->m_lastSent = now;
      u->m_backoff = 0;
      u->m_nextCheck = 0;  // more may be waiting
      return;
    }
    // The delay doubles with each failure, within limits: 5, 10, 20, 40, 80, 160, then 300
    // seconds. A success sets it back to 0.
    u->m_backoff = std::clamp(u->m_backoff * 2, 5.0f, 300.0f);
    u->m_retryAt = now + u->m_backoff;
    spdlog::info("analytics: {} events not uploaded ({}, status {}); again in {} s", count,
                 engine::net::ToString(r.error), r.status, u->m_backoff);
  });
}
