// The game's HTTP client against a loopback server the test starts itself: answers, every way an exchange can
// go wrong, and delivery on the main thread in the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <optional>
#include <thread>

#include "engine/net/Http.h"
#include "engine/testing/TestGame.h"
#include "tests/engine/net/LoopbackServer.h"

namespace engine::net {
// Declared in the namespace of HttpError, where googletest looks for it, so failures show the
// error's name instead of a number.
void PrintTo(HttpError e, std::ostream* os) { *os << ToString(e); }
}  // namespace engine::net

using engine::net::HttpClient;
using engine::net::HttpError;
using engine::net::HttpRequest;
using engine::net::HttpResponse;
using nettest::LoopbackServer;
using nettest::Reply;

namespace {

/// Sends `r` and delivers until its answer comes (the main thread's part, as a frame loop would).
std::optional<HttpResponse> Exchange(HttpClient& client, HttpRequest r, double waitSeconds = 10) {
  std::optional<HttpResponse> got;
  client.Send(std::move(r), [&](const HttpResponse& a) { got = a; });
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  // Answers are handed over only inside Deliver, so `got` is set on this thread and needs no lock.
  // If the time runs out the result is empty, which the tests catch with ASSERT_TRUE.
  while (!got && std::chrono::steady_clock::now() < until) {
    client.Deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

Reply Answer(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

HttpRequest Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

}  // namespace

TEST(Http, AGetBringsTheStatusAndTheBody) {
  LoopbackServer server([](const nettest::Request& q) {
    return q.path == "/json" ? Answer(200, R"({"country":"Norway"})") : Answer(404, "no");
  });
  HttpClient client;
  auto ok = Exchange(client, Get(server.Url("/json")));
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->ok());
  EXPECT_EQ(ok->status, 200);
  EXPECT_EQ(ok->body, R"({"country":"Norway"})");
  auto missing = Exchange(client, Get(server.Url("/other")));
  ASSERT_TRUE(missing);
  // A 404 is a completed exchange, so there is no transport error; ok() looks at the status too
  // and is false.
  EXPECT_EQ(missing->error, HttpError::None);
  EXPECT_EQ(missing->status, 404);
  EXPECT_FALSE(missing->ok());
}

TEST(Http, APostSendsItsBodyAndHeaders) {
  LoopbackServer server([](const nettest::Request&) { return Answer(204, ""); });
  HttpClient client;
  HttpRequest r = Get(server.Url("/batch"));
  r.method = "POST";
  r.body = "{\"event\":\"level_start\"}\n";
  r.headers = {"Content-Type: application/x-ndjson"};
  auto a = Exchange(client, r);
  ASSERT_TRUE(a);
  // ok() covers more than 200: a 204 with an empty body also counts as success.
  EXPECT_TRUE(a->ok());
  // Needs no waiting, since the server records a request before it answers.
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, r.body);
  // The server keeps each header as a whole line, so the text has to match exactly.
  EXPECT_NE(std::find(got[0].headers.begin(), got[0].headers.end(), "Content-Type: application/x-ndjson"),
            got[0].headers.end());
}

struct FaultCase {
  const char* name;
  Reply reply;
  HttpError expected;
};

TEST(Http, EveryFaultEndsInItsErrorWithNoBody) {
  const std::string tenMegabytes(10 * 1024 * 1024, 'x');
  Reply slow = Answer(200, "late");
  // Far beyond the 0.5 s total timeout set below, so the client gives up first.
  slow.delay = 3.0;
  Reply unbounded = Answer(200, tenMegabytes);
  // With no length announced the client cannot refuse from the headers and has to notice the
  // excess while reading.
  unbounded.withLength = false;
  Reply redirect = Answer(302, "");
  redirect.headers = {"Location: http://127.0.0.1:1/"};
  const FaultCase cases[] = {
      {"slow answer", slow, HttpError::Timeout},
      {"10 MB with a length", Answer(200, tenMegabytes), HttpError::TooLarge},
      {"10 MB without a length", unbounded, HttpError::TooLarge},
      {"redirect to plain HTTP", redirect, HttpError::Redirect},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler refers to `c`, which outlives the server, as both server and client are made
    // anew for each case. The client is declared later and so is destroyed first.
    LoopbackServer server([&](const nettest::Request&) { return c.reply; });
    HttpClient client;
    HttpRequest r = Get(server.Url("/"));
    r.totalTimeout = 0.5;
    auto a = Exchange(client, r);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->error, c.expected) << a->message;
    // Bytes may have come before the fault, but a failed exchange must not pass on part of a body.
    EXPECT_TRUE(a->body.empty());
    EXPECT_FALSE(a->ok());
  }
}

TEST(Http, NothingListeningIsRefused) {
  HttpClient client;
  auto a = Exchange(client, Get("http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->error, HttpError::Refused);
}

TEST(Http, OnlyHttpsLeavesTheMachine) {
  for (const char* url : {"http://example.com/json", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x",
                          "http://127.0.0.1.example.com/", "https://exa mple.com/"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(engine::net::AllowedUrl(url));
    HttpClient client;
    // A refused URL is still reported through the callback, so callers have a single place to
    // handle failure.
    auto a = Exchange(client, Get(url));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->error, HttpError::BadUrl);
  }
  // The scheme may be in capitals, and plain HTTP is accepted for the loopback host in its IPv4,
  // named and IPv6 forms.
  for (const char* url : {"https://example.com/json", "HTTPS://example.com", "http://127.0.0.1:8080/x",
                          "http://localhost/x", "http://[::1]:80/"})
    EXPECT_TRUE(engine::net::AllowedUrl(url)) << url;
}

TEST(Http, ACancelledRequestNeverCallsBackAndAStoppedClientDropsWhatIsPending) {
  LoopbackServer server([](const nettest::Request&) {
    Reply r = Answer(200, "slow");
    // Leaves time for Cancel, and later for the client's destruction, before the answer is out.
    r.delay = 0.3;
    return r;
  });
  int calls = 0;
  {
    HttpClient client;
    auto id = client.Send(Get(server.Url("/a")), [&](const HttpResponse&) { ++calls; });
    client.Cancel(id);
    // This exchange takes another 0.3 s and delivers as it waits, so an answer to /a would have
    // had its chance to call back.
    auto other = Exchange(client, Get(server.Url("/b")));
    ASSERT_TRUE(other);
    EXPECT_EQ(client.Pending(), 0u);
    client.Send(Get(server.Url("/c")), [&](const HttpResponse&) { ++calls; });
  }  // destroyed with /c in flight
  EXPECT_EQ(calls, 0);
}

TEST(Http, TheEngineDeliversAnswersInItsFramesOnTheMainThread) {
  LoopbackServer server([](const nettest::Request&) { return Answer(200, "hello, a body longer than the small-string buffer"); });
  engine::testing::TestGame game;
  // This is the engine's own client, and the test never calls Deliver on it: the frames below have
  // to do that.
  engine::net::HttpClient* http = engine::net::Http();
  ASSERT_NE(http, nullptr);
  const auto mainThread = std::this_thread::get_id();
  std::optional<std::string> body;
  bool onMain = false;
  http->Send(Get(server.Url("/")), [&](const HttpResponse& a) {
    body = a.body;
    onMain = std::this_thread::get_id() == mainThread;
  });
  EXPECT_FALSE(body) << "an answer never arrives inside Send";
  // With 2 ms of sleep a frame the loop allows at least 4 s before it gives up.
  for (int frames = 0; frames < 2000 && !body; ++frames) {
    game.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, "hello, a body longer than the small-string buffer");
  EXPECT_TRUE(onMain);
}

TEST(Http, BeyondItsReachAClientFailsAtOnceAsIfOffline) {
  LoopbackServer server([](const nettest::Request&) { return Answer(200, "here"); });
  HttpClient nowhere(engine::net::Reach::Nowhere);
  auto a = Exchange(nowhere, Get(server.Url("/")));
  ASSERT_TRUE(a);
  // The same error as when nothing listens, so game code needs no separate case for a client that
  // is kept offline.
  EXPECT_EQ(a->error, HttpError::Refused);
  HttpClient loopback(engine::net::Reach::LoopbackOnly);
  auto b = Exchange(loopback, Get("https://example.com/json"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->error, HttpError::Refused);
  // The failures came from the clients themselves: no request got as far as the server.
  EXPECT_EQ(server.requests(), 0);
  auto c = Exchange(loopback, Get(server.Url("/")));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->body, "here");
}
