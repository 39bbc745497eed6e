/*
 * Screens request addresses, carries the requests out with libcurl on a worker thread and hands
 * the answers back to the main thread. Send numbers a request, stores its callback and queues a
 * Transfer; the worker's Loop starts it, and Finish turns the outcome into an HttpResponse on the
 * finished list. Deliver empties that list and runs the callbacks outside the lock. The queues and
 * the in-flight count are shared under the worker's mutex, while the callbacks stay with the main
 * thread.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include <spdlog/spdlog.h>
#include "engine/net/NetSystem.h"

namespace engine::net {

const char* ToString(HttpError e) {
  switch (e) {
    case HttpError::None: return "none";
    case HttpError::BadUrl: return "bad address";
    case HttpError::Refused: return "refused";
    case HttpError::Timeout: return "timed out";
    case HttpError::TooLarge: return "answer too large";
    case HttpError::Redirect: return "bad redirect";
    case HttpError::Network: return "network error";
    case HttpError::Cancelled: return "cancelled";
  }
  // Reached only by a value outside the enum, since the switch names every enumerator.
  return "?";
}

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// An IPv4 literal 127.a.b.c, or the loopback's names.
bool LoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    // Digits and dots only, so a host name that merely begins with "127." does not pass as the
    // loopback.
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return dots == 3;
}

}  // namespace

namespace {

struct ParsedUrl {
  std::string scheme, host;
};

std::optional<ParsedUrl> Parse(const std::string& url) {
  const auto sep = url.find("://");
  if (sep == std::string::npos || url.find_first_of(" \t\r\n") != std::string::npos) return std::nullopt;
  ParsedUrl p;
  p.scheme = Lower(url.substr(0, sep));
  // Without a path, query or fragment the find yields npos, and substr then takes everything to
  // the end.
  std::string authority = url.substr(sep + 3, url.find_first_of("/?#", sep + 3) - (sep + 3));
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  p.host = authority;
  if (!p.host.empty() && p.host.front() == '[') {
    // A bracketed IPv6 host keeps its brackets, as LoopbackHost expects, and its inner colons are
    // not mistaken for a port. If the closing bracket is absent, npos + 1 wraps to 0 and the empty
    // host is rejected below.
    p.host = p.host.substr(0, p.host.find(']') + 1);
  } else if (auto colon = p.host.find(':'); colon != std::string::npos) {
    p.host.erase(colon);
  }
  p.host = Lower(p.host);
  if (p.host.empty()) return std::nullopt;
  return p;
}

// Read when a client is constructed, so a later change leaves existing clients as they are.
std::atomic<Reach> g_defaultReach{Reach::Everywhere};
std::atomic<bool> g_defaultLockstep{false};

}  // namespace

void SetDefaultReach(Reach r) { g_defaultReach = r; }
Reach DefaultReach() { return g_defaultReach; }
void SetDefaultLockstep(bool on) { g_defaultLockstep = on; }
bool DefaultLockstep() { return g_defaultLockstep; }

bool AllowedUrl(const std::string& url) {
  auto p = Parse(url);
  if (!p) return false;
  if (p->scheme == "https") return true;
  return p->scheme == "http" && LoopbackHost(p->host);
}

bool LoopbackUrl(const std::string& url) {
  auto p = Parse(url);
  return p && LoopbackHost(p->host);
}

// One transfer on the worker side.
struct Transfer {
  RequestId id = 0;
  // libcurl keeps pointers to the body and to this Transfer while it runs, so the object stays at
  // one heap address and only its unique_ptr moves.
  HttpRequest request;
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool tooLarge = false;
};

// Owns the thread and the libcurl handles. The mutex guards incoming, cancels, finished and
// inFlight; curl_multi_wakeup is the one libcurl call made on the multi handle from outside while
// the thread runs.
struct HttpClient::Worker {
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> incoming;
  std::vector<RequestId> cancels;
  std::vector<std::unique_ptr<Transfer>> finished;
  // Requests handed to the worker that have neither finished nor been dropped; a lockstep delivery waits on it.
  int inFlight = 0;
  std::condition_variable settled;
  std::atomic<bool> stop{false};
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> running;  // worker thread only
  std::thread thread;

  Worker() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
    // Started last, because Loop uses the multi handle at once.
    thread = std::thread([this] { Loop(); });
  }

  ~Worker() {
    stop = true;
    curl_multi_wakeup(multi);
    // Joining first makes it legal to touch running from this thread; the easy handles must then
    // leave the multi handle before it is cleaned up.
    thread.join();
    for (auto& [easy, t] : running) Release(*t);
    curl_multi_cleanup(multi);
  }

  void Release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds maxBytes. This also covers answers whose
    // length was not announced, which CURLOPT_MAXFILESIZE_LARGE cannot refuse up front.
    if (t->response.body.size() + n > t->request.maxBytes) {
      t->tooLarge = true;
      return 0;  // stops the transfer
    }
    t->response.body.append(data, n);
    return n;
  }

  void Start(std::unique_ptr<Transfer> t) {
    CURL* easy = curl_easy_init();
    t->easy = easy;
    const HttpRequest& r = t->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Keeps libcurl from using signals for timeouts, which is unsuitable with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Seconds become milliseconds: 5.0 gives 5000.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(r.connectTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(r.totalTimeout * 1000));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(r.maxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "gapcar");
    if (r.method == "POST") {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // An explicit size lets the body contain zero bytes; CURLOPT_POSTFIELDS does not copy the
      // data.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->request.body.c_str());
    } else if (r.method != "GET") {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    for (const std::string& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    curl_multi_add_handle(multi, easy);
    running.emplace(easy, std::move(t));
  }

  void Finish(CURL* easy, CURLcode code) {
    auto it = running.find(easy);
    if (it == running.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    HttpResponse& out = t->response;
    // Must be read before Release frees the handle. An HTTP error such as 404 still arrives with
    // CURLE_OK, so callers judge it by status.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &out.status);
    switch (code) {
      case CURLE_OK: out.error = HttpError::None; break;
      case CURLE_COULDNT_CONNECT:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY: out.error = HttpError::Refused; break;
      case CURLE_OPERATION_TIMEDOUT: out.error = HttpError::Timeout; break;
      case CURLE_FILESIZE_EXCEEDED: out.error = HttpError::TooLarge; break;
      // Write aborts an oversized transfer by returning 0, which libcurl reports as a write error;
      // the flag tells that case from other write failures.
      case CURLE_WRITE_ERROR: out.error = t->tooLarge ? HttpError::TooLarge : HttpError::Network; break;
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_TOO_MANY_REDIRECTS: out.error = HttpError::Redirect; break;
      default: out.error = HttpError::Network; break;
    }
    if (out.error != HttpError::None) {
      out.message = curl_easy_strerror(code);
      // A partly received body is not passed on as an answer.
      out.body.clear();
    }
    Release(*t);
    std::lock_guard lock(mutex);
    finished.push_back(std::move(t));
    // Lowered under the same lock that publishes the answer, so a lockstep Deliver woken at zero
    // finds it in finished.
    --inFlight;
    settled.notify_all();
  }

  void Loop() {
    while (!stop) {
      std::deque<std::unique_ptr<Transfer>> fresh;
      std::vector<RequestId> cancelled;
      {
        std::lock_guard lock(mutex);
        fresh.swap(incoming);
        cancelled.swap(cancels);
      }
      // New requests start before cancels are applied, so a request sent and cancelled within one
      // pass is found in running and stopped.
      for (auto& t : fresh) Start(std::move(t));
      for (RequestId id : cancelled)
        for (auto it = running.begin(); it != running.end(); ++it)
          if (it->second->id == id) {
            Release(*it->second);
            running.erase(it);
            std::lock_guard lock(mutex);
            --inFlight;
            settled.notify_all();
            // The erase invalidated the iterator, and ids are unique. A cancel for a transfer that
            // already finished matches nothing here; Deliver drops that answer for lack of a
            // callback.
            break;
          }
      int still = 0;
      curl_multi_perform(multi, &still);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
      // Sleeps until there is socket activity or a wakeup, for at most a second. A wakeup sent
      // before the poll begins still ends it, so new work is not left waiting.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }
};

HttpClient::HttpClient(Reach reach) : m_reach(reach) {}

// The worker thread starts with the first request: most engines (tests, the bot's launches) never send one.
HttpClient::Worker& HttpClient::worker() {
  if (!m_worker) m_worker = std::make_unique<Worker>();
  return *m_worker;
}

HttpClient::~HttpClient() = default;

// Main thread only, as m_next and m_callbacks have no lock. The address checks come before the
// request is moved into the transfer.
RequestId HttpClient::Send(HttpRequest request, HttpCallback done) {
  const RequestId id = m_next++;
  m_callbacks.emplace(id, std::move(done));
  auto t = std::make_unique<Transfer>();
  t->id = id;
  const bool allowed = AllowedUrl(request.url);
  const bool reachable =
      m_reach == Reach::Everywhere || (m_reach == Reach::LoopbackOnly && LoopbackUrl(request.url));
  // A rejected request takes the same route as an answer, so its callback runs from Deliver and
  // not inside Send. It bypasses inFlight because the thread never handles it.
  if (!allowed || !reachable) {
    t->response.error = allowed ? HttpError::Refused : HttpError::BadUrl;
    t->response.message = allowed ? "offline" : "not an address the game sends to: " + request.url.substr(0, std::min<size_t>(200, request.url.find('?')));
    t->request = std::move(request);
    std::lock_guard lock(worker().mutex);
    worker().finished.push_back(std::move(t));
    return id;
  }
  t->request = std::move(request);
  Worker& w = worker();
  {
    std::lock_guard lock(w.mutex);
    w.incoming.push_back(std::move(t));
    ++w.inFlight;
  }
  curl_multi_wakeup(w.multi);
  return id;
}

void HttpClient::Cancel(RequestId id) {
  // An unknown, delivered or already cancelled id stops here. Past this point the worker must
  // exist, since every Send creates it.
  if (m_callbacks.erase(id) == 0) return;
  {
    std::lock_guard lock(m_worker->mutex);
    m_worker->cancels.push_back(id);
  }
  curl_multi_wakeup(m_worker->multi);
}

int HttpClient::Deliver() {
  if (!m_worker) return 0;
  std::vector<std::unique_ptr<Transfer>> done;
  {
    std::unique_lock lock(m_worker->mutex);
    // Every transfer ends by its own timeouts; the cap only guards against a worker that stopped answering.
    if (m_lockstep)
      m_worker->settled.wait_for(lock, std::chrono::seconds(120), [w = m_worker.get()] { return w->inFlight <= 0; });
    // Taking the whole list keeps the lock short and lets callbacks call Send or Cancel without
    // deadlock.
    done.swap(m_worker->finished);
  }
  int ran = 0;
  for (auto& t : done) {
    auto it = m_callbacks.find(t->id);
    if (it == m_callbacks.end()) continue;  // cancelled
    // Moved out and erased before the call, so the callback may change the map and Pending no
    // longer counts it.
    HttpCallback cb = std::move(it->second);
    m_callbacks.erase(it);
    if (t->response.error != HttpError::None)
      // The address without its query: a query may carry a key.
      spdlog::info("http: {} {}: {} ({})", t->request.method, t->request.url.substr(0, std::min<size_t>(200, t->request.url.find('?'))),
                ToString(t->response.error), t->response.message);
    if (cb) cb(t->response);
    ++ran;
  }
  return ran;
}

// Null when there is no current engine as well as when that engine lacks the system.
HttpClient* Http() {
  Engine* e = Engine::Current();
  NetSystem* s = e ? e->GetSystem<NetSystem>() : nullptr;
  return s ? &s->client() : nullptr;
}

}  // namespace engine::net
