// hoopfall-server: see ServerUsage() for the options.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "server/api_server.h"
#include "server/replay_check.h"
#include "server/server_options.h"
#include "server/sim_run_verifier.h"
#include "server/sqlite_store.h"
#include "server/verification_pool.h"

using namespace hf::server;

namespace {

// Code 2 marks a command line that cannot be used, 1 a failure while carrying it out.
int Fail(int code, const std::string& msg) {
  std::fprintf(stderr, "hoopfall-server: %s\n", msg.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // SimRunVerifier starts this same program with this word, so it is taken before the option
  // parser, which would refuse it.
  if (argc > 1 && std::string(argv[1]) == "verify-run") return VerifyRunMain(argc, argv);
  ServerOptions o;
  std::string error;
  if (!ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), &o, &error))
    return Fail(2, error);
  if (o.help) {
    std::fputs(ServerUsage(), stdout);
    return 0;
  }
  if (!o.backupPath.empty()) {
    if (o.db.rfind("sqlite:", 0) != 0) return Fail(2, "backup copies a SQLite database only");
    try {
      SqliteStore::Backup(o.db.substr(7), o.backupPath);
    } catch (const std::exception& e) {
      return Fail(1, e.what());
    }
    std::printf("backed up to %s\n", o.backupPath.c_str());
    return 0;
  }
  if (!o.site.empty() && !std::filesystem::is_regular_file(o.site + "/index.html"))
    return Fail(1, "--site " + o.site + ": no index.html there");

  // Signals are taken by one thread below; every other thread (and no child) sees them.
  sigset_t stops;
  // Blocked before the first thread starts, because threads inherit the mask and sigwait needs
  // these signals blocked in all of them.
  sigemptyset(&stops);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stops, s);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::error_code ec;
  // A folder that already exists also returns false, but with ec clear; only a set ec is a
  // failure.
  if (!std::filesystem::create_directories(o.data, ec) && ec)
    return Fail(1, "--data " + o.data + ": cannot be made: " + ec.message());

  JsonLog log(stderr);
  ServerConfig config(o.config, &log);
  if (!o.config.empty() && !config.Load(&error)) return Fail(1, error);

  std::unique_ptr<Store> store;
  try {
    store = OpenStore(o.db);
  } catch (const std::exception& e) {
    return Fail(1, e.what());
  }
  SimRunVerifier verifier({"", o.cpuBudget});
  // hardware_concurrency may return 0 when it cannot tell, hence at least one worker.
  int workers = o.workers > 0 ? o.workers : int(std::max(1u, std::thread::hardware_concurrency()));
  VerificationPool pool(*store, verifier, log, workers);
  ApiServer api(*store, config, pool, log, o.site, o.threads);
  // Set before the pool starts, so no verdict can arrive without the boards being invalidated.
  pool.onVerdict = [&api](const RunRecord&, const Verdict&) { api.boards().Invalidate(); };
  // Binding comes before the threads start, so a refused address can return with nothing to join.
  if (!api.Bind(o.host, o.port, &error)) return Fail(1, error);

  pool.Start();
  std::thread listener([&] { api.Listen(); });
  std::atomic<bool> stopping{false};
  std::thread watcher([&] {
    while (!stopping) {
      if (!o.config.empty()) config.Refresh();
      // The file is looked at about once a second, but sleeping in tenths lets shutdown get
      // through quickly.
      for (int i = 0; i < 10 && !stopping; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  log.Info("listening", {{"address", o.host + ":" + std::to_string(api.port())},
                         {"engine", store->Engine()},
                         {"workers", workers}});
  std::printf("serving http://%s:%d/\n", o.host.c_str(), api.port());
  // Standard output into a pipe is buffered, and whoever waits for this line would not see it
  // without the flush.
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stops, &sig);
  log.Info("stopping: finishing the requests and verifications in hand", {{"signal", sig}});
  // The server stops before the pool, so requests still in hand find the pool running. The join
  // waits for Listen to return, and the watcher goes last, before config is destroyed.
  api.Stop();
  listener.join();
  pool.Stop();
  stopping = true;
  watcher.join();
  log.Info("stopped", {{"verdicts", pool.verdicts()}});
  return 0;
}
