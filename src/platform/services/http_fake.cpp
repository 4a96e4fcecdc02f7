/*
 * Answers requests from a list of scripts instead of a network. Send matches the address against
 * the scripts and uses up the first that fits; Poll counts down, then hands the response over. A
 * script must therefore be added before the request it answers.
 */
#include "platform/services/http.h"

namespace hf {

void FakeHttp::Script(const std::string& url, HttpResponse response, int afterPolls) {
  scripts_.push_back({url, std::move(response), afterPolls});
}

HttpResponse FakeHttp::Answer(int status, std::map<std::string, std::string> headers,
                              std::string body) {
  HttpResponse r;
  r.status = status;
  for (auto& [name, value] : headers) r.headers[UpperAscii(name)] = value;
  r.body = std::move(body);
  return r;
}

Http::RequestId FakeHttp::Send(const HttpRequest& request) {
  const std::string& url = request.url;
  requested.push_back(url);
  sent.push_back(request);
  RequestId id = next_++;
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    if (it->url != url) continue;
    requests_[id] = {std::move(it->response), it->afterPolls};
    // The erase invalidates `it`, so the loop must not go on.
    scripts_.erase(it);
    return id;
  }
  requests_[id] = {HttpNoAnswer("no scripted answer for " + url), 0};
  return id;
}

bool FakeHttp::Poll(RequestId id, HttpResponse* out) {
  auto it = requests_.find(id);
  if (it == requests_.end()) {
    *out = HttpNoAnswer("unknown request");
    return true;
  }
  // With 2 polls left, two calls return false and the third delivers.
  if (it->second.pollsLeft-- > 0) return false;
  *out = std::move(it->second.response);
  requests_.erase(it);
  return true;
}

void FakeHttp::Cancel(RequestId id) { requests_.erase(id); }

}  // namespace hf
