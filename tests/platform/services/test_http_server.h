#pragma once
// A one-thread HTTP server on 127.0.0.1 for the libcurl tests: it answers every request with
// the same canned bytes, or, when silent, accepts connections and never says a word.
#include <atomic>
#include <string>
#include <thread>

namespace hf {

class TestHttpServer {
 public:
  explicit TestHttpServer(std::string response, bool silent = false);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path = "/") const;
  int requestsServed() const { return served_; }

  // A port on 127.0.0.1 that nothing listens on (connections are refused).
  static int ClosedPort();

 private:
  void Serve();
  std::string response_;
  bool silent_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace hf
