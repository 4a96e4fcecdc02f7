/*
 * Turns the argument list into ServerOptions or a one-line error, without looking at the disk or
 * the network. An optional backup command comes first, then flags are walked with their values and
 * numbers are checked against a range. The database address is derived last, and options not given
 * keep the defaults of the struct.
 */
#include "server/server_options.h"

#include <charconv>

namespace hf::server {

namespace {

// The whole text must be a number from lo to hi: "80x", "+80" and an empty text fail, and a value
// too big for an int comes back as an error in ec. *out is written only on success.
bool Number(const std::string& text, int lo, int hi, int* out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

const char* ServerUsage() {
  // The defaults quoted here are plain text, so a change to them in ServerOptions has to be
  // repeated here.
  return "usage: hoopfall-server [options]\n"
         "       hoopfall-server backup PATH [--data DIR | --db sqlite:FILE]\n"
         "Serves the web game, its time (the Date header), remote configuration, analytics\n"
         "events, players, runs verified by replaying them, and the leaderboards.\n"
         "  --site DIR          the web build's folder (build/web/site); without it, the API only\n"
         "  --data DIR          the data folder (default serve-data): the SQLite database\n"
         "  --db ADDRESS        sqlite:PATH (default DATA/hoopfall.db) or postgresql://...\n"
         "  --listen HOST:PORT  where to listen (default 127.0.0.1:8080; port 0 picks one)\n"
         "  --workers N         verifications at once (default: one per core)\n"
         "  --config FILE       the operator's JSON configuration, read again when it changes\n"
         "  --cpu-budget S      CPU seconds one verification may use (default 60)\n"
         "  --threads N         connections served at once (default 64)\n"
         "  --help              this text\n"
         "backup PATH copies the SQLite database online (the server may be running).\n"
         "Prints \"serving http://HOST:PORT/\" once listening; logs are JSON lines on standard\n"
         "error; SIGTERM finishes the requests and verifications in hand, then exits.\n";
}

bool ParseServerOptions(const std::vector<std::string>& args, ServerOptions* out,
                        std::string* error) {
  size_t i = 0;
  if (!args.empty() && args[0] == "backup") {
    // A flag in the path's place counts as a missing path, so "backup --data x" does not write to
    // a file named --data.
    if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
      *error = "backup needs the PATH to copy the database to";
      return false;
    }
    out->backupPath = args[1];
    // Parsing goes on after the path, so --data and --db can still choose the database to copy.
    i = 2;
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Handled before the check for a value, since help takes none. Parsing continues, so a later
    // mistake is still reported as an error.
    if (a == "--help" || a == "-h") {
      out->help = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      *error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument '" + a + "'";
      return false;
    }
    // This steps onto the value, so the loop's own increment lands on the next flag.
    const std::string& v = args[++i];
    if (a == "--site") {
      out->site = v;
    } else if (a == "--data") {
      out->data = v;
    } else if (a == "--db") {
      out->db = v;
    } else if (a == "--config") {
      out->config = v;
    } else if (a == "--listen") {
      // The last colon splits the address, so a host may hold colons itself: "::1:8080" gives
      // "::1" and 8080. A colon in first place means an empty host and is refused.
      size_t colon = v.rfind(':');
      if (colon == std::string::npos || colon == 0 ||
          !Number(v.substr(colon + 1), 0, 65535, &out->port)) {
        *error = "--listen takes HOST:PORT, not '" + v + "'";
        return false;
      }
      out->host = v.substr(0, colon);
    } else if (a == "--workers") {
      // Zero is refused here because the field uses it for one worker per core.
      if (!Number(v, 1, 1024, &out->workers)) {
        *error = "--workers takes a number from 1 to 1024";
        return false;
      }
    } else if (a == "--cpu-budget") {
      if (!Number(v, 1, 3600, &out->cpuBudget)) {
        *error = "--cpu-budget takes seconds from 1 to 3600";
        return false;
      }
    } else if (a == "--threads") {
      if (!Number(v, 2, 4096, &out->threads)) {
        *error = "--threads takes a number from 2 to 4096";
        return false;
      }
    } else {
      *error = "unknown option '" + a + "' (try --help)";
      return false;
    }
  }
  // Done after the loop so that --data counts wherever it stands: "--data d" gives
  // "sqlite:d/hoopfall.db". With --db given, the data folder does not affect the address.
  if (out->db.empty()) out->db = "sqlite:" + out->data + "/hoopfall.db";
  return true;
}

}  // namespace hf::server
