#pragma once
// A throwaway PostgreSQL cluster for one test program: initdb in a temporary folder (as the
// postgres user when the tests run as root), a server on a free loopback port, stopped and
// removed at the end. Available() is false, with the reason, where the binaries are missing.
#include <string>

namespace hf::test {

class PostgresCluster {
 public:
  PostgresCluster();
  ~PostgresCluster();
  bool Available() const { return ok_; }
  const std::string& why() const { return why_; }
  // A fresh database of its own for each caller: postgresql://...
  std::string NewDatabase();
  // Stops and starts the server (the same data and port): outages on demand.
  bool Stop();
  bool Start();

 private:
  bool Run(const std::string& command);
  bool ok_ = false;
  std::string why_, bin_, dir_, user_;
  int port_ = 0;
  int databases_ = 0;
};

}  // namespace hf::test
