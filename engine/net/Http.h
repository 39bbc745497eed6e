#pragma once
/// HTTP for the game: requests run on a worker thread (libcurl's multi interface), their answers come back on the
/// main thread in the frame loop (the Input phase), so no frame ever waits on the network. Game code never calls
/// libcurl itself.
///
/// Only HTTPS leaves the machine: a plain-HTTP address is refused unless its host is the loopback (local tools
/// and the tests' servers), and a redirect may only lead to HTTPS. Every answer is capped in size and every
/// request in time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {

enum class HttpError {
  None,      ///< the exchange completed; see the status
  BadUrl,    ///< not an address we send to (unparsable, or plain HTTP to another machine)
  Refused,   ///< nothing answered at the address (refused, unreachable, no such host)
  Timeout,   ///< the connect or the total time ran out
  TooLarge,  ///< the answer was longer than the request's cap
  Redirect,  ///< a redirect to a scheme we do not follow, or too many of them
  Network,   ///< any other transport failure
  Cancelled, ///< the engine shut down before the answer came
};

const char* ToString(HttpError e);

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  ///< "Name: value"
  std::string body;                  ///< sent with POST
  double connectTimeout = 5.0;       ///< seconds
  double totalTimeout = 10.0;        ///< seconds, the whole exchange
  std::size_t maxBytes = 64 * 1024;  ///< the longest answer body accepted
};

struct HttpResponse {
  HttpError error = HttpError::None;
  long status = 0;  ///< the HTTP status when the exchange completed
  std::string body;
  std::string message;  ///< what went wrong, for the log
  bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
};

/// Where a client may send. Tests and the bot keep to the loopback (their own servers) or to nothing, so no run
/// depends on the outside world; a request beyond the reach fails at once, as it would offline.
enum class Reach { Everywhere, LoopbackOnly, Nowhere };
/// The reach of clients made from now on (the engine's among them); Everywhere unless a harness says otherwise.
void SetDefaultReach(Reach r);
Reach DefaultReach();

/// In lockstep, each frame's delivery first waits for every request in flight to end (each is bounded by its
/// own timeouts), so an answer lands on the frame after its send however fast the frames run: a scripted run
/// that talks to a loopback server plays the same every time. Off unless a harness says otherwise; read by
/// clients made from now on.
void SetDefaultLockstep(bool on);
bool DefaultLockstep();

using RequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

/// True when `url` is one we send to (see the file comment).
bool AllowedUrl(const std::string& url);
/// True when `url` names the loopback.
bool LoopbackUrl(const std::string& url);

class HttpClient {
 public:
  explicit HttpClient(Reach reach = DefaultReach());
  /// Stops the worker; answers not yet delivered are dropped (their callbacks never run).
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a request; `done` runs from a later Deliver(), exactly once, unless the request is cancelled.
  RequestId Send(HttpRequest request, HttpCallback done);
  /// The callback of `id` will not run (the transfer is stopped if it still runs).
  void Cancel(RequestId id);
  /// Runs the callbacks of the requests that finished since the last call; main thread. Returns how many ran.
  int Deliver();
  /// Requests sent whose callback has not run yet.
  std::size_t Pending() const { return m_callbacks.size(); }
  Reach reach() const { return m_reach; }
  void SetReach(Reach r) { m_reach = r; }
  bool lockstep() const { return m_lockstep; }
  void SetLockstep(bool on) { m_lockstep = on; }

 private:
  struct Worker;
  Worker& worker();
  std::unique_ptr<Worker> m_worker;
  Reach m_reach;
  bool m_lockstep = DefaultLockstep();
  RequestId m_next = 1;
  std::map<RequestId, HttpCallback> m_callbacks;  // main thread only
};

/// The running engine's client (answers delivered in its frames), or nullptr when the engine has no network
/// module.
HttpClient* Http();

}  // namespace engine::net
