/*
 * Accepts connections on one thread and gives each its own, which reads a single request, asks the
 * handler, records the request, answers and closes. The handler therefore runs off the test's
 * thread and may be called for several requests at once. Stopping is cooperative: the destructor
 * sets m_stop, which the loops check at short intervals, and joins the accept thread, which first
 * joins the connection threads.
 */
#include "tests/engine/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace nettest {

namespace {

int BoundSocket(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port. getsockname then tells which one it chose, so tests
  // running side by side do not collide.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

bool SendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the test process. send may take only part of the data, hence the loop.
    ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
    if (w <= 0) return false;
    data += w;
    n -= size_t(w);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
  m_listen = BoundSocket(&m_port);
  ::listen(m_listen, 8);
  // Started last, because Loop uses the listening socket at once.
  m_thread = std::thread([this] { Loop(); });
}

LoopbackServer::~LoopbackServer() {
  // The order matters: the flag lets Loop end, the join waits for it, and only then may the socket
  // it polls be closed.
  m_stop = true;
  m_thread.join();
  ::close(m_listen);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

int LoopbackServer::UnusedPort() {
  int port = 0;
  int fd = BoundSocket(&port);
  ::close(fd);
  return port;
}

void LoopbackServer::Loop() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    // Waits at most 50 ms at a time, so that m_stop is noticed even when nobody connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) continue;
    // Each connection on its own thread: a slow answer must not hold back the next request.
    m_connections.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
  for (std::thread& t : m_connections) t.join();
}

void LoopbackServer::Serve(int fd) {
  std::string in;
  char buf[4096];
  size_t headerEnd = std::string::npos;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Returns true when it is worth trying again, not only when bytes came: a quiet 50 ms also
  // counts while the server runs and the deadline has not passed. Both callers therefore recheck
  // their own condition in a loop.
  auto readMore = [&] {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) return !m_stop && std::chrono::steady_clock::now() < deadline;
    ssize_t r = ::recv(fd, buf, sizeof buf, 0);
    if (r <= 0) return false;
    in.append(buf, size_t(r));
    return true;
  };
  while ((headerEnd = in.find("\r\n\r\n")) == std::string::npos)
    if (!readMore()) return;
  Request req;
  std::string head = in.substr(0, headerEnd);
  size_t lineEnd = head.find("\r\n");
  std::string first = head.substr(0, lineEnd);
  req.method = first.substr(0, first.find(' '));
  // Takes what lies between the first and the last space: in "GET /json HTTP/1.1" these are at 3
  // and 9, giving 5 characters from 4, "/json".
  req.path = first.substr(first.find(' ') + 1, first.rfind(' ') - first.find(' ') - 1);
  size_t length = 0;
  // `pos` stands on the line break before each header, so the line itself begins at pos + 2. A
  // request without headers skips the loop.
  for (size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
    size_t next = head.find("\r\n", pos + 2);
    std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
    if (!line.empty()) req.headers.push_back(line);
    if (line.rfind("Content-Length:", 0) == 0 || line.rfind("content-length:", 0) == 0)
      length = std::stoul(line.substr(15));
    pos = next;
  }
  // The first reads may already have brought part of the body. The 4 is the blank line's
  // "\r\n\r\n".
  while (in.size() < headerEnd + 4 + length)
    if (!readMore()) return;
  req.body = in.substr(headerEnd + 4, length);
  Reply reply = m_handler(req);
  {
    // Recorded before the answer goes out, so a test that has its answer finds the request in
    // received(). The lock is needed because that runs on the test's thread.
    std::lock_guard lock(m_mutex);
    m_received.push_back(req);
  }
  ++m_requests;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delay);
  while (!m_stop && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (m_stop) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
  if (reply.withLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  out += "Connection: close\r\n";
  for (const std::string& h : reply.headers) out += h + "\r\n";
  out += "\r\n";
  if (!SendAll(fd, out.data(), out.size())) return;
  // Sent in pieces of 64 KB so that m_stop is looked at between them. Without a Content-Length the
  // close after Serve marks the body's end.
  for (size_t at = 0; at < reply.body.size() && !m_stop; at += 64 * 1024)
    if (!SendAll(fd, reply.body.data() + at, std::min<size_t>(64 * 1024, reply.body.size() - at))) return;
}

}  // namespace nettest
