// The countdown against a real HTTPS server on the loopback: certificates from a test CA
// made here, every kind of answer, and the faults a network has. Each case is bounded: the
// frame loop runs until the reading finishes or a few seconds pass.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "persistence/http_date.h"
#include "persistence/server_time_source.h"
#include "persistence/timer_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/node.h"
#include "platform/services/http.h"
#include "platform/storage/memory_settings_store.h"
#include "support/temp_folder.h"
#include "support/tls_test_server.h"

namespace hf {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kSecond = 1000000;

// Counts the readings that finished, so a test knows when to look.
class CountingSource : public ServerTimeSource {
 public:
  explicit CountingSource(ServerTimeSource& inner) : inner_(inner) {}
  RequestId Request() override { return inner_.Request(); }
  bool Poll(RequestId id, std::optional<int64_t>* server) override {
    bool done = inner_.Poll(id, server);
    finished += done;
    return done;
  }
  void Cancel(RequestId id) override { inner_.Cancel(id); }
  int finished = 0;

 private:
  ServerTimeSource& inner_;
};

class TimeServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempFolder("hoopfall-time-server");
    std::string error;
    ready_ = test::TestCertificates::Make(folder_->path(), "trusted", &trusted_, &error) &&
             test::TestCertificates::Make(folder_->path(), "stranger", &stranger_, &error);
    if (!ready_) setupError_ = error;
  }
  static void TearDownTestSuite() { delete folder_; }
  void SetUp() override { ASSERT_TRUE(ready_) << setupError_; }

  struct Outcome {
    bool connected = false;
    int64_t storedEnd = 0;  // after Reset(60), when connected
    double longestFrameSeconds = 0;
    double waitedSeconds = 0;
    int frames = 0;
    std::vector<std::string> lines;
  };

  // One start of a timer against `url`, trusting only the test CA.
  static Outcome Connect(const std::string& url, double timeoutSeconds = 5) {
    Outcome out;
    Engine engine;  // the device clock starts at 2027-01-01 00:00:00 UTC
    MemorySettingsStore store;
    MemoryLogSink lines;
    engine.SetService<SettingsStore>(&store);
    log::SetSink(&lines);
    {
      CurlHttp http(trusted_.caPem);
      HttpTimeSource source(http, url, nullptr, false, timeoutSeconds);
      CountingSource counting(source);
      TimerController* timer = &engine.scene.CreateNode("timer")->AddComponent<TimerController>();
      timer->id = "prizeMachineTimer";
      timer->SetTimeSource(&counting);
      engine.scene.Load();
      auto start = Clock::now();
      while (counting.finished == 0 && Clock::now() - start < std::chrono::seconds(8)) {
        auto before = Clock::now();
        engine.RunFrame();
        out.longestFrameSeconds = std::max(
            out.longestFrameSeconds, std::chrono::duration<double>(Clock::now() - before).count());
        ++out.frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      out.waitedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
      engine.RunFrame();  // the reading is taken over on the frame it finished
      out.connected = timer->IsConnected();
      if (out.connected) {
        timer->Reset(60);
        bool any = false;
        std::string why;
        ReadStoredDateTime(store.GetString("prizeMachineTimer", "0"), 0, &any, &out.storedEnd,
                           &why);
      }
      engine.scene.Clear();
    }
    log::SetSink(nullptr);
    out.lines = lines.lines;
    return out;
  }

  static std::string Response(const std::string& headers) {
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
  }

  static inline test::TempFolder* folder_ = nullptr;
  static inline test::TestCertificates trusted_, stranger_;
  static inline bool ready_ = false;
  static inline std::string setupError_;
};

const int64_t kDeviceStart = VirtualDeviceClock::kDefaultStart;
const int64_t kDayAhead = kDeviceStart + 86400 * kSecond;

// A Date the game reads is the reading; anything else is no answer, said once, and never
// the device clock's turn. A Date sent after the body (a chunked trailer) is no header.
TEST_F(TimeServerTest, AnswersInEachDateFormTakeTheServersTime) {
  const std::string chunked =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: Date\r\nConnection: "
      "close\r\n\r\n2\r\nok\r\n0\r\nDate: Sat, 02 Jan 2027 00:00:00 GMT\r\n\r\n";
  struct Case {
    std::string response;
    bool connected;
    const char* line;
  } cases[] = {
      {Response("Date: Sat, 02 Jan 2027 00:00:00 GMT\r\n"), true, nullptr},
      {Response("Date: Saturday, 02-Jan-27 00:00:00 GMT\r\n"), true, nullptr},
      {Response("Date: Sat Jan  2 00:00:00 2027\r\n"), true, nullptr},
      {Response("Server: test\r\n"), false, "no Date header"},
      {Response("Date: half past nine\r\n"), false, "asking again later"},
      {chunked, false, "no Date header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.response);
    test::TlsTestServer server(trusted_, test::TlsTestServer::Mode::Answer, c.response);
    ASSERT_TRUE(server.ok());
    Outcome o = Connect(server.url());
    ASSERT_EQ(o.connected, c.connected);
    // The stored end is the server's time plus the countdown.
    if (c.connected)
      EXPECT_NEAR(double(o.storedEnd - kDayAhead), 60.0 * kSecond, (o.frames + 2) * 16667.0 + 1000)
          << o.storedEnd;
    if (c.line) {
      ASSERT_EQ(o.lines.size(), 1u);
      EXPECT_NE(o.lines[0].find(c.line), std::string::npos) << o.lines[0];
    } else {
      EXPECT_TRUE(o.lines.empty()) << o.lines[0];
    }
  }
}

TEST_F(TimeServerTest, NetworkFaultsLeaveTheTimerUnconnected) {
  test::TlsTestServer stranger(stranger_, test::TlsTestServer::Mode::Answer,
                               Response("Date: Sat, 02 Jan 2027 00:00:00 GMT\r\n"));
  ASSERT_TRUE(stranger.ok());
  Outcome o = Connect(stranger.url());
  EXPECT_FALSE(o.connected) << "a certificate from another CA was trusted";
  EXPECT_GE(stranger.connections(), 1);

  o = Connect("https://127.0.0.1:" + std::to_string(test::TlsTestServer::ClosedPort()) + "/");
  EXPECT_FALSE(o.connected) << "connection refused";
}

TEST_F(TimeServerTest, AServerThatNeverAnswersTimesOutWhileFramesGoOn) {
  test::TlsTestServer silent(trusted_, test::TlsTestServer::Mode::Silent, "");
  ASSERT_TRUE(silent.ok());
  Outcome o = Connect(silent.url(), 0.5);
  EXPECT_FALSE(o.connected);
  EXPECT_EQ(silent.connections(), 1);
  EXPECT_GE(o.waitedSeconds, 0.45);
  EXPECT_LT(o.waitedSeconds, 4.0);
  // Frames kept coming while the request hung: none waited for the network.
  EXPECT_GT(o.frames, 50);
  EXPECT_LT(o.longestFrameSeconds, 0.25);
}

}  // namespace
}  // namespace hf
