#pragma once
// SiteFiles: the web build's folder served as a careful host serves it: only the folder's own
// files by plain name (no sub-folders, no dot-files, no listing), the content types browsers
// insist on, a year's caching for names that carry their content's hash and revalidation for
// the rest, and the .br or .gz made beside a file at build time, by the client's
// Accept-Encoding.
#include <string>
#include <string_view>
#include <vector>

namespace hf::server {

// The headers every answer carries, the API's too.
extern const char* const kContentSecurityPolicy;
const std::vector<std::pair<const char*, const char*>>& CommonHeaders();

struct SiteAnswer {
  int status = 404;
  std::string body, type, encoding, cacheControl;
};

class SiteFiles {
 public:
  explicit SiteFiles(std::string root) : root_(std::move(root)) {}
  // `path` as decoded from the request line.
  SiteAnswer Get(std::string_view path, std::string_view acceptEncoding) const;

 private:
  std::string root_;
};

// The content codings the client takes that we may have, best first ("br", "gzip").
std::vector<std::string> AcceptedCodings(std::string_view acceptEncoding);

}  // namespace hf::server
