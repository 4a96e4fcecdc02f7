#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace hf {

namespace {
// A socket bound to 127.0.0.1 on a free port; the port goes to `port`.
int BindLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}
}  // namespace

TestHttpServer::TestHttpServer(std::string response, bool silent)
    : response_(std::move(response)), silent_(silent) {
  listener_ = BindLoopback(&port_);
  listen(listener_, 8);
  // A silent server never accepts: the kernel completes the handshake, nobody answers.
  if (!silent_) thread_ = std::thread([this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  close(listener_);
}

std::string TestHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::ClosedPort() {
  int port = 0;
  close(BindLoopback(&port));
  return port;
}

void TestHttpServer::Serve() {
  while (!stop_) {
    if (!Readable(listener_, 20)) continue;
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    // Read up to the end of the request head, then answer and hang up.
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos && Readable(client, 2000)) {
      ssize_t n = read(client, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    for (size_t sent = 0; sent < response_.size();) {
      ssize_t n = send(client, response_.data() + sent, response_.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += size_t(n);
    }
    close(client);
    ++served_;
  }
}

}  // namespace hf
