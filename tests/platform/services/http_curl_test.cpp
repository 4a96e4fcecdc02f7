// The libcurl backend against a local server: what the server-time fetch relies on.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netdb.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/services/http.h"
#include "test_http_server.h"

constexpr int kSlowLookupSeconds = 4;

// The system's resolver, slowed for one name: libcurl's resolver thread calls this one, which
// the test program's own definition puts in front of the C library's.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** res) {
  using Real = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
  if (node && std::strcmp(node, "slow.hoopfall.test") == 0) {
    std::this_thread::sleep_for(std::chrono::seconds(kSlowLookupSeconds));
    return EAI_NONAME;
  }
  return real(node, service, hints, res);
}

namespace hf {
namespace {

using Clock = std::chrono::steady_clock;

// Polls once every few milliseconds, as frames would, until the request reports.
HttpResponse Await(Http& http, Http::RequestId id, int* polls = nullptr) {
  HttpResponse r;
  // Twice the longest time-out used in these tests, so reaching it means a request that never
  // reports, not a slow one.
  auto deadline = Clock::now() + std::chrono::seconds(10);
  int n = 0;
  while (!http.Poll(id, &r)) {
    ++n;
    if (Clock::now() > deadline) {
      // Not a fatal assertion: those return void and do not compile in a function that returns a
      // value.
      ADD_FAILURE() << "request never finished";
      http.Cancel(id);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (polls) *polls = n;
  return r;
}

std::string Canned(int status, const char* reason) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason +
         "\r\nDate: Tue, 15 Nov 1994 08:12:31 GMT\r\nx-Mixed-Case: Keep Value\r\n"
         "Content-Length: 5\r\nConnection: close\r\n\r\nhello";
}

TEST(CurlHttpTest, StatusHeadersUpperCasedAndBody) {
  // A 404 is still an answer: its headers and body arrive just as with a 200.
  for (auto [status, reason] : {std::pair{200, "OK"}, std::pair{404, "Not Found"}}) {
    TestHttpServer server(Canned(status, reason));
    CurlHttp http;
    HttpResponse r = Await(http, http.Get(server.url(), 5));
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.headers["DATE"], "Tue, 15 Nov 1994 08:12:31 GMT");
    EXPECT_EQ(r.headers["X-MIXED-CASE"], "Keep Value");
    // Uses count(), because operator[] would add the key it is looking for.
    EXPECT_EQ(r.headers.count("Date"), 0u);
    EXPECT_EQ(r.body, "hello");
  }
}

// POST and PUT reach a real server (cpp-httplib) with their headers and their bytes; a method
// the facility does not send is refused unsent.
TEST(CurlHttpTest, MethodsCarryTheirHeadersAndBody) {
  httplib::Server server;
  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.method + " " + req.get_header_value("Authorization") + " " +
                        req.get_header_value("Content-Type") + " " + req.body,
                    "text/plain");
  };
  server.Post("/echo", echo);
  server.Put("/echo", echo);
  server.Get("/echo", echo);
  server.set_keep_alive_max_count(1);  // no idle connection holds up the stop
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread loop([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  CurlHttp http;
  struct Case {
    const char* method;
    std::string body, expected;
  } cases[] = {
      {"POST", std::string("bin\0ary", 7),
       "POST Bearer t application/octet-stream " + std::string("bin\0ary", 7)},
      {"PUT", "{\"name\":\"Hoop\"}", "PUT Bearer t application/octet-stream {\"name\":\"Hoop\"}"},
      {"GET", "", "GET Bearer t application/octet-stream "},
      {"POST", std::string(200000, 'x'),
       "POST Bearer t application/octet-stream " + std::string(200000, 'x')},
  };
  for (const Case& c : cases) {
    HttpRequest r;
    r.method = c.method;
    r.url = "http://127.0.0.1:" + std::to_string(port) + "/echo";
    r.headers = {{"Authorization", "Bearer t"}, {"Content-Type", "application/octet-stream"}};
    r.body = c.body;
    r.timeoutSeconds = 5;
    HttpResponse answer = Await(http, http.Send(r));
    EXPECT_EQ(answer.status, 200) << c.method;
    EXPECT_EQ(answer.body, c.expected) << c.method;
  }
  HttpRequest bad;
  bad.method = "DELETE";
  bad.url = "http://127.0.0.1:" + std::to_string(port) + "/echo";
  HttpResponse r;
  ASSERT_TRUE(http.Poll(http.Send(bad), &r));  // at once, never sent
  EXPECT_FALSE(r.answered());
  server.stop();
  loop.join();
}

TEST(CurlHttpTest, SeveralRequestsRunSideBySide) {
  TestHttpServer server(Canned(200, "OK"));
  CurlHttp http;
  Http::RequestId a = http.Get(server.url("/a"), 5), b = http.Get(server.url("/b"), 5);
  // Waits for the later request first, so the result of the earlier one has to be kept until
  // somebody polls for it.
  EXPECT_EQ(Await(http, b).status, 200);
  EXPECT_EQ(Await(http, a).status, 200);
  EXPECT_EQ(server.requestsServed(), 2);
}

TEST(CurlHttpTest, RefusedConnectionHasNoHeaders) {
  CurlHttp http;
  // ClosedPort() binds a free port and releases it again, so nothing is listening there and the
  // connection is refused.
  HttpResponse r = Await(
      http, http.Get("http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/", 5));
  EXPECT_FALSE(r.answered());
  EXPECT_TRUE(r.headers.empty());
  EXPECT_FALSE(r.error.empty());
}

TEST(CurlHttpTest, SilentServerTimesOutWithoutBlockingTheCaller) {
  TestHttpServer server("", /*silent=*/true);
  CurlHttp http;
  auto start = Clock::now();
  int polls = 0;
  // With 5 ms between polls, 0.3 seconds leaves room for about 60 of them. The bounds below, more
  // than 5 polls and at least 0.25 seconds, leave slack for a busy machine and timer rounding.
  HttpResponse r = Await(http, http.Get(server.url(), 0.3), &polls);
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(r.answered());
  EXPECT_TRUE(r.headers.empty());
  EXPECT_GE(seconds, 0.25);  // it did wait for the time-out ...
  EXPECT_GT(polls, 5);       // ... while every poll came straight back
}

TEST(CurlHttpTest, PlainHttpToAnotherHostIsRefusedUnsent) {
  CurlHttp http;
  HttpResponse r;
  ASSERT_TRUE(http.Poll(http.Get("http://example.com/", 5), &r));  // at once, no network
  EXPECT_FALSE(r.answered());
  EXPECT_TRUE(r.headers.empty());
}

TEST(CurlHttpTest, CancelledRequestIsForgotten) {
  TestHttpServer server("", /*silent=*/true);
  CurlHttp http;
  Http::RequestId id = http.Get(server.url(), 5);
  HttpResponse r;
  EXPECT_FALSE(http.Poll(id, &r));
  http.Cancel(id);
  // Poll() returns true for an id it no longer knows, with no answer in the response. Returning
  // false would keep a caller that loops until completion waiting forever.
  ASSERT_TRUE(http.Poll(id, &r));
  EXPECT_FALSE(r.answered());
}

}  // namespace
}  // namespace hf

namespace hf {
namespace {

// A name lookup that takes seconds, as on a phone network with a dead DNS server: nothing
// the game thread does with the request (start, poll, drop, close the facility) waits for it.
TEST(CurlHttpTest, ASlowNameLookupNeverHoldsUpTheCaller) {
  CurlHttp http;
  auto start = Clock::now();
  Http::RequestId id = http.Get("https://slow.hoopfall.test/", 10);
  HttpResponse r;
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(http.Poll(id, &r));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  http.Cancel(id);
  Http::RequestId other = http.Get("https://slow.hoopfall.test/", 10);
  EXPECT_FALSE(http.Poll(other, &r));
  auto closing = std::make_unique<CurlHttp>();
  closing->Get("https://slow.hoopfall.test/", 10);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the lookup has begun
  closing.reset();
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_LT(seconds, 1.5) << "the lookup takes " << kSlowLookupSeconds << " s";
}

}  // namespace
}  // namespace hf
