#pragma once
// An HTTPS server on 127.0.0.1 for the network tests, with certificates from a test CA made
// on the spot by the system's openssl. It answers every request with the same raw response,
// or accepts connections and never says a word. Runs on its own thread until destroyed.
#include <atomic>
#include <string>
#include <thread>

namespace hf::test {

// A CA and a server certificate for 127.0.0.1 signed by it, in `folder`.
struct TestCertificates {
  std::string caPem, serverPem, serverKey;
  // False (with the failing command in *error) when openssl is missing or fails.
  static bool Make(const std::string& folder, const std::string& name, TestCertificates* out,
                   std::string* error);
};

class TlsTestServer {
 public:
  enum class Mode { Answer, Silent };
  // `delayMs`: how long the answer takes once the request is in (a slow server, a busy link).
  TlsTestServer(const TestCertificates& certs, Mode mode, std::string response, int delayMs = 0);
  ~TlsTestServer();
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }
  int connections() const { return connections_; }

  // A port nothing listens on (bound, then closed), for refused connections.
  static int ClosedPort();

 private:
  void Serve();
  void Answer(int fd);

  Mode mode_;
  std::string response_;
  int delayMs_ = 0;
  void* ctx_ = nullptr;  // SSL_CTX
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace hf::test
