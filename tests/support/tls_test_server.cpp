/*
 * Serves one canned HTTPS response on a free loopback port from a background thread, with a
 * certificate signed by a throwaway CA. The constructor loads the certificate, binds and listens
 * before it starts the thread, and sets the port only once listening works, so a port of 0 marks a
 * failed start. Serve takes connections one at a time and either hands each to Answer or, in
 * silent mode, just holds it open. The stop flag and the connection count are atomic because both
 * threads touch them.
 */
#include "support/tls_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace hf::test {

namespace {

// Success is exit status 0 alone; the command's output is discarded, so the error carries the
// command line instead.
bool Run(const std::string& command, std::string* error) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) == 0) return true;
  *error = "failed: " + command;
  return false;
}

// The zeroed address leaves the port at 0, which makes the kernel pick a free one; getsockname
// then reads back which. The caller owns the returned descriptor.
int BoundSocket(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

bool TestCertificates::Make(const std::string& folder, const std::string& name,
                            TestCertificates* out, std::string* error) {
  std::string p = folder + "/" + name;
  // The extensions go in through a file because signing a request does not copy them from it by
  // default. Clients connect by address, so the name to match must be an IP entry.
  std::ofstream(p + "-ext.cnf") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                                   "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n";
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  if (!Run("openssl req -x509" + ec + " -keyout " + p + "-ca.key -out " + p +
               "-ca.pem -days 2 -subj /CN=" + name +
               "-test-ca -addext basicConstraints=critical,CA:TRUE -addext "
               "keyUsage=critical,keyCertSign",
           error) ||
      !Run("openssl req" + ec + " -keyout " + p + "-server.key -out " + p +
               "-server.csr -subj /CN=127.0.0.1",
           error) ||
      !Run("openssl x509 -req -in " + p + "-server.csr -CA " + p + "-ca.pem -CAkey " + p +
               "-ca.key -CAcreateserial" + " -out " + p + "-server.pem -days 2 -extfile " + p +
               "-ext.cnf",
           error))
    return false;
  out->caPem = p + "-ca.pem";
  out->serverPem = p + "-server.pem";
  out->serverKey = p + "-server.key";
  return true;
}

TlsTestServer::TlsTestServer(const TestCertificates& certs, Mode mode, std::string response,
                             int delayMs)
    : mode_(mode), response_(std::move(response)), delayMs_(delayMs) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx || SSL_CTX_use_certificate_chain_file(ctx, certs.serverPem.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, certs.serverKey.c_str(), SSL_FILETYPE_PEM) != 1) {
    if (ctx) SSL_CTX_free(ctx);
    return;
  }
  ctx_ = ctx;
  int port = 0;
  listen_ = BoundSocket(&port);
  if (listen_ < 0 || ::listen(listen_, 16) != 0) return;
  port_ = port;
  thread_ = std::thread([this] { Serve(); });
}

TlsTestServer::~TlsTestServer() {
  // The flag comes first and the join next: the thread still uses the socket and the context until
  // it returns.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_ >= 0) ::close(listen_);
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

int TlsTestServer::ClosedPort() {
  int port = 0;
  int fd = BoundSocket(&port);
  if (fd >= 0) ::close(fd);
  return port;
}

void TlsTestServer::Serve() {
  std::vector<int> held;  // silent connections stay open until the end
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 20 ms limit is what lets the loop notice the stop flag when nobody connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    if (mode_ == Mode::Silent) {
      held.push_back(fd);
      continue;
    }
    Answer(fd);
    ::close(fd);
  }
  for (int fd : held) ::close(fd);
}

void TlsTestServer::Answer(int fd) {
  timeval t{2, 0};  // a client that stalls cannot hold the server
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    std::string request;
    char buf[2048];
    // Reading ends at the blank line that closes the headers, or once 64 KiB have come in without
    // one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      int n = SSL_read(ssl, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    SSL_write(ssl, response_.data(), int(response_.size()));
    SSL_shutdown(ssl);
  }
  // OpenSSL's error queue belongs to the thread, so a failed handshake would otherwise leave its
  // entries for the next connection.
  ERR_clear_error();
  SSL_free(ssl);
}

}  // namespace hf::test
