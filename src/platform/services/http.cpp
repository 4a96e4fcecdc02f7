/*
 * Holds the rules the HTTP backends share: which addresses and methods may be sent, how raw header
 * lines become a map, and what a failed request looks like. Header names are upper-cased both when
 * a line is stored and when a name is looked up, so the two must keep using the same folding.
 */
#include "platform/services/http.h"

#include "platform/core/service_locator.h"

namespace hf {

namespace {
// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}
}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

const std::string* HttpResponse::Header(std::string_view name) const {
  auto it = headers.find(UpperAscii(name));
  return it == headers.end() ? nullptr : &it->second;
}

bool HttpUrlAllowed(const std::string& url) {
  std::string_view rest;
  bool secure = url.rfind("https://", 0) == 0;
  if (secure) {
    rest = std::string_view(url).substr(8);
  } else if (url.rfind("http://", 0) == 0) {
    rest = std::string_view(url).substr(7);
  } else {
    return false;
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // No user part: "localhost@elsewhere" must not pass for this machine.
  if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
  if (secure) return true;
  std::string_view host = authority;
  if (host.front() == '[') {
    // The bracket stays, so "[::1]:8080" gives "[::1]"; without a ']' npos + 1 wraps to 0 and the
    // empty host matches nothing below.
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  std::string h = UpperAscii(host);
  return h == "127.0.0.1" || h == "LOCALHOST" || h == "[::1]";
}

bool HttpMethodAllowed(const std::string& method) {
  return method == "GET" || method == "POST" || method == "PUT";
}

void AddHttpHeaderLine(HttpResponse* response, std::string_view line) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return;  // status line or blank
  std::string name = UpperAscii(Trim(line.substr(0, colon)));
  std::string value(Trim(line.substr(colon + 1)));
  // emplace leaves an existing entry alone, so a second line is appended: "a" then "b" reads "a,
  // b".
  auto [it, inserted] = response->headers.emplace(name, value);
  if (!inserted) it->second += ", " + value;
}

HttpResponse HttpNoAnswer(std::string error) {
  HttpResponse r;
  r.error = std::move(error);
  return r;
}

Http& GetHttp() { return ServiceOrDefault<Http, FakeHttp>(); }

}  // namespace hf
