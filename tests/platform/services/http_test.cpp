/*
 * Covers the parts of the HTTP layer that need no network: which addresses may be requested, how
 * raw header lines become a map, and how the scripted fake behaves. The fake serves the scripts
 * for an address in the order they were added. A request with no script left still completes, but
 * as unanswered.
 */
#include "platform/services/http.h"

#include <gtest/gtest.h>

namespace hf {
namespace {

TEST(HttpTest, AddressRule) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/", true},
      {"https://example.com:8443/path?q=1", true},
      {"http://127.0.0.1:8080/", true},
      {"http://localhost/config.json", true},
      {"http://LOCALHOST:9/", true},
      {"http://[::1]:8080/", true},
      {"http://example.com/", false},  // plain http leaves the machine
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost@example.com/", false},  // user part, the host is example.com
      {"https://user@example.com/", false},
      {"ftp://example.com/", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"", false},
  };
  // Plain http passes only for loopback hosts, and the whole host is compared:
  // 127.0.0.1.example.com merely starts like one.
  for (const auto& c : cases) EXPECT_EQ(HttpUrlAllowed(c.url), c.allowed) << c.url;
}

TEST(HttpTest, HeaderLinesAreUpperCasedTrimmedAndJoined) {
  HttpResponse r;
  for (const char* line : {"HTTP/1.1 200 OK\r\n", "Date:  Tue, 15 Nov 1994 08:12:31 GMT \r\n",
                           "set-cookie: a=1\r\n", "Set-Cookie: b=2\r\n", "\r\n", "junk\r\n"})
    AddHttpHeaderLine(&r, line);
  // Six lines leave two headers: the status line, the blank line and "junk" hold no colon and add
  // nothing, and the two cookies share one entry.
  EXPECT_EQ(r.headers.size(), 2u);
  EXPECT_EQ(r.headers["DATE"], "Tue, 15 Nov 1994 08:12:31 GMT");
  EXPECT_EQ(r.headers["SET-COOKIE"], "a=1, b=2");
  ASSERT_NE(r.Header("date"), nullptr);
  EXPECT_EQ(r.Header("Missing"), nullptr);
}

TEST(HttpTest, FakeAnswersInScriptOrderAfterTheGivenPolls) {
  FakeHttp http;
  // The final 1 is the number of polls that report "not yet" before the answer; without it the
  // first poll delivers.
  http.Script("https://time.example/", FakeHttp::Answer(200, {{"Date", "Mon"}}), 1);
  http.Script("https://time.example/", FakeHttp::Answer(503));
  HttpResponse r;
  Http::RequestId first = http.Get("https://time.example/", 3);
  EXPECT_FALSE(http.Poll(first, &r));
  ASSERT_TRUE(http.Poll(first, &r));
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.headers.at("DATE"), "Mon");

  ASSERT_TRUE(http.Poll(http.Get("https://time.example/", 3), &r));
  EXPECT_EQ(r.status, 503);
  ASSERT_TRUE(http.Poll(http.Get("https://time.example/", 3), &r));  // scripts used up
  // The response still held the 503 from the previous request, so an unanswered one must overwrite
  // what it is given.
  EXPECT_FALSE(r.answered());
  EXPECT_TRUE(r.headers.empty());
  EXPECT_EQ(http.requested.size(), 3u);
  EXPECT_EQ(http.pending(), 0u);
}

TEST(HttpTest, CancelledAndUnknownRequestsReportNoAnswer) {
  FakeHttp http;
  http.Script("https://a.example/", FakeHttp::Answer(200), 5);
  Http::RequestId id = http.Get("https://a.example/", 3);
  http.Cancel(id);
  HttpResponse r;
  // A cancelled id and an id of 0 end alike: complete at the first poll, without an answer. The
  // five polls of delay in the script no longer matter.
  for (Http::RequestId unknown : {id, Http::RequestId(0)}) {
    ASSERT_TRUE(http.Poll(unknown, &r));
    EXPECT_FALSE(r.answered());
  }
}

}  // namespace
}  // namespace hf
