#pragma once
// The command line of hoopfall-server.
#include <string>
#include <vector>

namespace hf::server {

struct ServerOptions {
  std::string site;                 // --site DIR: the web build's folder; empty: no site
  std::string data = "serve-data";  // --data DIR: the SQLite file
  std::string db;                   // --db sqlite:PATH|postgresql://...; empty: DATA/hoopfall.db
  std::string host = "127.0.0.1";   // --listen HOST:PORT
  int port = 8080;
  int workers = 0;         // --workers N: verifications at once; 0: one per core
  std::string config;      // --config FILE: the operator's configuration; empty: defaults
  int cpuBudget = 60;      // --cpu-budget SECONDS: one verification's CPU time at most
  int threads = 64;        // --threads N: connections served at once
  std::string backupPath;  // `backup PATH`: copy the SQLite database and exit
  bool help = false;
};

bool ParseServerOptions(const std::vector<std::string>& args, ServerOptions* out,
                        std::string* error);
const char* ServerUsage();

}  // namespace hf::server
