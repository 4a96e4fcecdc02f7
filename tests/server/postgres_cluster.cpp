/*
 * Sets up a PostgreSQL server in a temporary folder and hands out databases on it. The constructor
 * takes the steps in order, from finding the programs to starting the server, and stops at the
 * first failure with the reason in why_ and ok_ still false. The commands share bin_, dir_ and
 * port_, so these are filled in before Run is first called. NewDatabase needs the server running.
 */
#include "postgres_cluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>

namespace hf::test {

namespace {

int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port makes the system pick a free one, which getsockname then reads back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

std::string FindBin() {
  std::error_code ec;
  std::string best;
  for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
    std::string bin = e.path().string() + "/bin";
    if (std::filesystem::exists(bin + "/initdb") && bin > best) best = bin;
  }
  return best;
}

}  // namespace

bool PostgresCluster::Run(const std::string& command) {
  // PostgreSQL refuses to run as root, so root hands the command to the postgres user.
  std::string full = (::getuid() == 0 ? "runuser -u postgres -- " : "") + command + " >>" + dir_ +
                     "/commands.log 2>&1";
  return std::system(full.c_str()) == 0;
}

PostgresCluster::PostgresCluster() {
  bin_ = FindBin();
  if (bin_.empty()) {
    why_ =
        "PostgreSQL's server programs are missing (/usr/lib/postgresql/*/bin; scripts/setup "
        "installs them)";
    return;
  }
  if (::getuid() == 0 && !getpwnam("postgres")) {
    why_ = "running as root and there is no postgres user to run the cluster as";
    return;
  }
  char tmpl[] = "/tmp/hoopfall-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    why_ = "no temporary folder";
    return;
  }
  dir_ = tmpl;
  if (::getuid() == 0) {
    passwd* pw = getpwnam("postgres");
    // mkdtemp gives access to the owner alone, so postgres must own the folder before initdb
    // writes there.
    if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      why_ = "cannot give the temporary folder to postgres";
      return;
    }
  }
  port_ = FreePort();
  if (!Run(bin_ + "/initdb -D " + dir_ + "/data -A trust -U postgres --no-sync -E UTF8")) {
    why_ = "initdb failed (see " + dir_ + "/commands.log)";
    return;
  }
  ok_ = Start();
  if (!ok_) why_ = "the cluster did not start (see " + dir_ + "/commands.log)";
}

bool PostgresCluster::Start() {
  // -w waits until the server is ready, for at most 30 s, and -k keeps its socket in dir_.
  return Run(bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/server.log -w -t 30 -o \"-k " +
             dir_ + " -c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
             " -c fsync=off -c max_connections=300\" start");
}

bool PostgresCluster::Stop() { return Run(bin_ + "/pg_ctl -D " + dir_ + "/data -m fast -w stop"); }

PostgresCluster::~PostgresCluster() {
  if (dir_.empty()) return;
  // The server has to stop before its data is deleted under it.
  if (ok_) Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string PostgresCluster::NewDatabase() {
  std::string name = "hoopfall_" + std::to_string(::getpid()) + "_" + std::to_string(++databases_);
  std::string admin = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
  pqxx::connection c(admin);
  // CREATE DATABASE cannot run inside a transaction block.
  pqxx::nontransaction w(c);
  w.exec("CREATE DATABASE " + name);
  return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace hf::test
