#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it answers each request with what the test's handler says, a
// thread per connection, and stops when destroyed.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Request {
  std::string method, path, body;
  std::vector<std::string> headers;
};

struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  ///< extra "Name: value" lines
  double delay = 0;                  ///< seconds before answering
  bool withLength = true;            ///< false: no Content-Length, the body ends when the connection closes
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const Request&)>;
  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return m_port; }
  std::string Url(const std::string& path = "/") const;
  int requests() const { return m_requests; }
  std::vector<Request> received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
  }

  /// A loopback port nothing listens on (bound once, then closed).
  static int UnusedPort();

 private:
  void Loop();
  void Serve(int fd);

  Handler m_handler;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_requests{0};
  mutable std::mutex m_mutex;
  std::vector<Request> m_received;
  std::vector<std::thread> m_connections;  // the accept thread's only
  std::thread m_thread;
};

}  // namespace nettest
