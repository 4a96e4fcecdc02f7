/*
 * Turns a request path into an answer from one folder, starting at 404 and changing that only once
 * a file has been read. Get checks the name, then tries the compressed copies that AcceptedCodings
 * allows, then the plain file. The tables are built on first use and only read afterwards, so
 * concurrent requests can share them.
 */
#include "server/site_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>

#include "platform/core/file_read.h"

namespace hf::server {

// Loading is refused by default, then opened for the page's own origin; 'wasm-unsafe-eval' lets
// WebAssembly compile without allowing eval of JavaScript.
const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; manifest-src 'self'; worker-src 'self'; media-src 'self'; font-src "
    "'self'; object-src 'none'; frame-src 'none'; child-src 'none'; frame-ancestors 'none'; "
    "base-uri 'none'; form-action 'none'";

const std::vector<std::pair<const char*, const char*>>& CommonHeaders() {
  static const std::vector<std::pair<const char*, const char*>> h = {
      {"Content-Security-Policy", kContentSecurityPolicy},
      {"X-Content-Type-Options", "nosniff"},
      {"Referrer-Policy", "no-referrer"},
      {"Cross-Origin-Opener-Policy", "same-origin"},
      {"X-Frame-Options", "DENY"},
  };
  return h;
}

namespace {

// Keys are lower case and include the dot, the form Get looks up. The table doubles as the allow
// list: an extension missing here is answered 404.
const std::map<std::string, const char*>& Types() {
  static const std::map<std::string, const char*> t = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".json", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json; charset=utf-8"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".css", "text/css; charset=utf-8"},
  };
  return t;
}

constexpr size_t kSiteFileCap = 64u << 20;

}  // namespace

std::vector<std::string> AcceptedCodings(std::string_view header) {
  std::map<std::string, double> accepted;
  size_t start = 0;
  // Without a further comma, start moves one past the end and the loop stops; an empty header
  // makes one pass and yields no name.
  while (start <= header.size()) {
    size_t comma = header.find(',', start);
    std::string part(header.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    start = comma == std::string_view::npos ? header.size() + 1 : comma + 1;
    std::transform(part.begin(), part.end(), part.begin(), ::tolower);
    std::string name = part.substr(0, part.find(';'));
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    // No q means full weight, so "gzip, br;q=0" accepts gzip at 1 and refuses br.
    double q = 1;
    size_t qAt = part.find(";");
    if (qAt != std::string::npos) {
      std::smatch m;
      std::string params = part.substr(qAt);
      static const std::regex kQ(R"(;\s*q=([0-9.]+)\s*$)");
      if (std::regex_search(params, m, kQ)) q = std::atof(m[1].str().c_str());
    }
    if (!name.empty()) accepted[name] = q;
  }
  std::vector<std::string> out;
  // The order comes from this list, not from the client's weights: "gzip;q=1, br;q=0.5" gives br,
  // then gzip.
  for (const char* c : {"br", "gzip"})
    if (accepted.count(c) && accepted[c] > 0) out.push_back(c);
  return out;
}

SiteAnswer SiteFiles::Get(std::string_view path, std::string_view acceptEncoding) const {
  static const std::regex kName(R"(^[A-Za-z0-9_-][A-Za-z0-9_.-]*$)");
  static const std::regex kHashed(R"(\.[0-9a-f]{10}\.[a-z]+$)");
  std::string name(path.substr(path.empty() || path[0] != '/' ? 0 : 1));
  if (name.empty()) name = "index.html";
  SiteAnswer a;
  size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
  auto type = Types().find(ext);
  // The game's files only: a plain name in the folder with a type we serve; the build's
  // precompressed copies are chosen below, never asked for by name.
  if (root_.empty() || !std::regex_match(name, kName) || type == Types().end()) return a;
  const std::string file = root_ + "/" + name;
  std::string error;
  for (const std::string& coding : AcceptedCodings(acceptEncoding)) {
    // A copy that cannot be read is no error: the next coding is tried, then the plain file.
    if (ReadRegularFile(file + (coding == "br" ? ".br" : ".gz"), kSiteFileCap, &a.body, &error)) {
      a.encoding = coding;
      break;
    }
  }
  if (a.encoding.empty() && !ReadRegularFile(file, kSiteFileCap, &a.body, &error)) return a;
  a.status = 200;
  a.type = type->second;
  // "app.0123456789.js" counts as hashed; "app.js" does not and is revalidated.
  a.cacheControl =
      std::regex_search(name, kHashed) ? "public, max-age=31536000, immutable" : "no-cache";
  return a;
}

}  // namespace hf::server
