#pragma once
// Asynchronous HTTP requests (GET, POST, PUT with headers and a body), polled on the main
// thread. A request runs while the frame loop goes on; the caller asks Poll(id) once a frame
// until it reports the finished response. Nothing is ever delivered from another thread, and
// Poll never blocks.
//
// Desktop (http_curl.cpp): libcurl's multi interface on a worker thread (the game thread
// never waits for a name lookup or a transfer), certificate checks on, a time-out;
// https only, except plain http to this machine (127.0.0.1, localhost, [::1]). Web
// (http_web.cpp): emscripten_fetch; addresses relative to the page are allowed too. Tests
// (http_fake.cpp): scripted answers.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

struct HttpResponse {
  int status = 0;  // 0: no answer (refused, no connection, timed out)
  // Header names upper-cased ("DATE"); repeated headers joined with ", ". Empty exactly when
  // there was no answer.
  std::map<std::string, std::string> headers;
  std::string body;
  std::string error;  // why there is no answer, for the log

  bool answered() const { return status != 0; }
  // The value of header `name` (any case), or null.
  const std::string* Header(std::string_view name) const;
};

// One request: the method, the address, the request headers and the body bytes.
struct HttpRequest {
  std::string method = "GET";  // GET, POST or PUT
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // ("Authorization", "Bearer …")
  std::string body;
  double timeoutSeconds = 10;  // connection included
};

class Http {
 public:
  using RequestId = uint32_t;  // 0 is never a request
  virtual ~Http() = default;
  // Starts `request`. A method other than GET, POST or PUT is answered at once as no answer.
  virtual RequestId Send(const HttpRequest& request) = 0;
  // Starts a GET of `url`, giving up after `timeoutSeconds` (connection included).
  RequestId Get(const std::string& url, double timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return Send(r);
  }
  // True once the request has finished: the response moves to `out` and the id is forgotten.
  // An id that is unknown (0, cancelled, already reported) reports at once as no answer.
  virtual bool Poll(RequestId id, HttpResponse* out) = 0;
  // Drops a request; its answer, if any comes, is thrown away.
  virtual void Cancel(RequestId id) = 0;
  // Waits until the request has finished or `seconds` have passed; true when it finished.
  // Never on a game frame: only the headless program, whose virtual time must not run ahead
  // of a request in flight, calls it.
  virtual bool Wait(RequestId id, double seconds) { return true; }
};

// The address rule of the desktop: https anywhere, http only to this machine.
bool HttpUrlAllowed(const std::string& url);
// Folds one raw header line ("Name: value\r\n") into `response`; status and blank lines are
// ignored.
void AddHttpHeaderLine(HttpResponse* response, std::string_view line);
// True for the methods the facility sends: GET, POST, PUT.
bool HttpMethodAllowed(const std::string& method);
// `text` with ASCII letters upper-cased.
std::string UpperAscii(std::string_view text);
// An answer-less response with `error` (the failure shape every backend reports).
HttpResponse HttpNoAnswer(std::string error);

// Shared by the backends: hands over a finished request's answer once (an unknown id is
// answered as no answer), leaving unfinished ones be.
template <class Requests>
bool TakeFinishedRequest(Requests& requests, Http::RequestId id, HttpResponse* out) {
  auto it = requests.find(id);
  if (it == requests.end()) {
    *out = HttpNoAnswer("unknown request");
    return true;
  }
  if (!it->second->done) return false;
  *out = std::move(it->second->response);
  requests.erase(it);
  return true;
}

class CurlHttp : public Http {
 public:
  // `caFile`: a PEM file that replaces the system's trust store for this facility's requests.
  explicit CurlHttp(std::string caFile = {});
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;
  RequestId Send(const HttpRequest& request) override;
  bool Poll(RequestId id, HttpResponse* out) override;
  void Cancel(RequestId id) override;
  bool Wait(RequestId id, double seconds) override;
  static constexpr size_t kMaxBodyBytes = 1 << 20;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class WebHttp : public Http {
 public:
  WebHttp();
  ~WebHttp() override;
  WebHttp(const WebHttp&) = delete;
  WebHttp& operator=(const WebHttp&) = delete;
  RequestId Send(const HttpRequest& request) override;
  bool Poll(RequestId id, HttpResponse* out) override;
  void Cancel(RequestId id) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Tests: answers scripted by address. Unscripted addresses get no answer.
class FakeHttp : public Http {
 public:
  // The next request for exactly `url` gets `response`, reported on its `afterPolls`+1-th
  // poll (0: the first poll). Scripts for one address are used in the order given.
  void Script(const std::string& url, HttpResponse response, int afterPolls = 0);
  // A response with `status`, the headers given (names upper-cased here) and `body`.
  static HttpResponse Answer(int status, std::map<std::string, std::string> headers = {},
                             std::string body = {});

  RequestId Send(const HttpRequest& request) override;
  bool Poll(RequestId id, HttpResponse* out) override;
  void Cancel(RequestId id) override;

  std::vector<std::string> requested;  // every address asked for, in order
  std::vector<HttpRequest> sent;       // every request, in order
  size_t pending() const { return requests_.size(); }

 private:
  struct Scripted {
    std::string url;
    HttpResponse response;
    int afterPolls;
  };
  struct Request {
    HttpResponse response;
    int pollsLeft;
  };
  std::vector<Scripted> scripts_;
  std::map<RequestId, Request> requests_;
  RequestId next_ = 1;
};

// The engine's HTTP facility; a process-wide FakeHttp (no answers) when the host set none.
Http& GetHttp();

}  // namespace hf
