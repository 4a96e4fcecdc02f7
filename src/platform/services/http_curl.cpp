// CurlHttp: libcurl's multi interface on a worker thread of its own. The game thread only
// queues requests, takes finished answers and drops requests, each under a short lock, so no
// frame, pause or exit ever waits for the network: a name lookup that hangs for 20 s (libcurl
// joins its resolver when a handle is cleaned up) holds up the worker alone. The worker owns
// every curl handle and outlives the facility when it must finish such a wait.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/services/http.h"

namespace hf {

namespace {

struct Request {
  CURL* easy = nullptr;
  HttpResponse response;  // written by the worker until `done`
  bool done = false;      // under Shared::m
  bool tooLarge = false;
  bool headersEnded = false;  // what comes after the blank line is a trailer, not a header
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;  // the request's own, kept until the handle is gone
  Request() = default;
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() { curl_slist_free_all(headers); }
};

// The request's method, headers and body on a fresh handle. The body is copied, so the
// caller's request need not outlive the transfer.
void ApplyRequest(CURL* easy, const HttpRequest& request, Request* r) {
  if (request.method == "POST" || request.method == "PUT") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
    if (request.method == "PUT") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
  }
  for (const auto& [name, value] : request.headers)
    r->headers = curl_slist_append(r->headers, (name + ": " + value).c_str());
  // No "Expect: 100-continue" wait before a body: our servers answer at once.
  r->headers = curl_slist_append(r->headers, "Expect:");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, r->headers);
}

// What the game thread and the worker share.
struct Shared {
  std::mutex m;
  std::condition_variable exited;
  std::condition_variable finished;  // a request is done
  CURLM* multi = nullptr;            // null once the worker has cleaned it up
  std::vector<std::shared_ptr<Request>> toAdd, toDrop;
  bool stop = false;
  bool running = true;
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Request*>(user);
  std::string_view line(data, size * count);
  // A new status line starts a new response (after a 100 Continue): forget the old headers.
  if (line.rfind("HTTP/", 0) == 0) {
    r->response.headers.clear();
    r->headersEnded = false;
  }
  if (line == "\r\n" || line == "\n") r->headersEnded = true;
  if (!r->headersEnded) AddHttpHeaderLine(&r->response, line);
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Request*>(user);
  if (r->response.body.size() + size * count > CurlHttp::kMaxBodyBytes) {
    r->tooLarge = true;
    return 0;  // aborts the transfer
  }
  r->response.body.append(data, size * count);
  return size * count;
}

void Release(CURLM* multi, Request* r) {
  if (!r->easy) return;
  curl_multi_remove_handle(multi, r->easy);
  curl_easy_cleanup(r->easy);  // may wait for a lookup in progress: the worker's wait
  r->easy = nullptr;
}

void Finish(Shared& s, Request* r, CURLcode result) {
  HttpResponse response = std::move(r->response);
  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = int(status);
  } else {
    std::string why = r->tooLarge   ? std::string("response too large")
                      : r->error[0] ? std::string(r->error)
                                    : std::string(curl_easy_strerror(result));
    // No complete answer: report none at all, never half a set of headers.
    response = HttpNoAnswer(why);
    HF_DEBUG("http: no answer: %s", EscapeForLog(why).c_str());
  }
  Release(s.multi, r);
  std::lock_guard<std::mutex> lock(s.m);
  r->response = std::move(response);
  r->done = true;
  s.finished.notify_all();
}

void RunWorker(std::shared_ptr<Shared> s) {
  std::vector<std::shared_ptr<Request>> live;
  for (;;) {
    std::vector<std::shared_ptr<Request>> add, drop;
    {
      std::lock_guard<std::mutex> lock(s->m);
      if (s->stop) break;
      add.swap(s->toAdd);
      drop.swap(s->toDrop);
    }
    for (auto& r : add) {
      if (curl_multi_add_handle(s->multi, r->easy) == CURLM_OK) {
        live.push_back(r);
        continue;
      }
      curl_easy_cleanup(r->easy);
      r->easy = nullptr;
      std::lock_guard<std::mutex> lock(s->m);
      r->response = HttpNoAnswer("libcurl could not queue the request");
      r->done = true;
    }
    for (auto& r : drop) {
      Release(s->multi, r.get());
      live.erase(std::remove(live.begin(), live.end(), r), live.end());
    }
    int running = 0;
    curl_multi_perform(s->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Request* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
      if (!r) continue;
      Finish(*s, r, msg->data.result);
      live.erase(std::remove_if(live.begin(), live.end(), [r](auto& p) { return p.get() == r; }),
                 live.end());
    }
    curl_multi_poll(s->multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& r : live) Release(s->multi, r.get());
  // Requests queued or dropped after the last turn: never added, or not yet let go.
  std::vector<std::shared_ptr<Request>> left;
  {
    std::lock_guard<std::mutex> lock(s->m);
    left.swap(s->toAdd);
    left.insert(left.end(), s->toDrop.begin(), s->toDrop.end());
    s->toDrop.clear();
  }
  for (auto& r : left) {
    if (r->easy) curl_easy_cleanup(r->easy);  // those released above have none
    r->easy = nullptr;
  }
  CURLM* multi = nullptr;
  {
    std::lock_guard<std::mutex> lock(s->m);
    multi = s->multi;
    s->multi = nullptr;
  }
  curl_multi_cleanup(multi);
  std::lock_guard<std::mutex> lock(s->m);
  s->running = false;
  s->exited.notify_all();
}

}  // namespace

struct CurlHttp::Impl {
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::string caFile;
  std::unordered_map<RequestId, std::shared_ptr<Request>> requests;  // game thread only
  RequestId next = 1;

  void Wake() {
    std::lock_guard<std::mutex> lock(shared->m);
    if (shared->multi) curl_multi_wakeup(shared->multi);
  }
};

CurlHttp::CurlHttp(std::string caFile) : impl_(std::make_unique<Impl>()) {
  impl_->caFile = std::move(caFile);
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->shared->multi = curl_multi_init();
  if (impl_->shared->multi) {
    std::thread(RunWorker, impl_->shared).detach();
  } else {
    impl_->shared->running = false;
  }
}

CurlHttp::~CurlHttp() {
  std::unique_lock<std::mutex> lock(impl_->shared->m);
  impl_->shared->stop = true;
  if (impl_->shared->multi) curl_multi_wakeup(impl_->shared->multi);
  // A worker that is quick to stop is waited for; one stuck in a lookup finishes on its own.
  impl_->shared->exited.wait_for(lock, std::chrono::milliseconds(200),
                                 [this] { return !impl_->shared->running; });
}

Http::RequestId CurlHttp::Send(const HttpRequest& request) {
  const std::string& url = request.url;
  const double timeoutSeconds = request.timeoutSeconds;
  RequestId id = impl_->next++;
  auto req = std::make_shared<Request>();
  impl_->requests[id] = req;
  if (!HttpUrlAllowed(url) || !HttpMethodAllowed(request.method)) {
    HF_LOG("http: refusing %s %s (GET, POST, PUT; https only, plain http only to this machine)",
           EscapeForLog(request.method).c_str(), EscapeForLog(url).c_str());
    req->response = HttpNoAnswer("address refused");
    req->done = true;
    return id;
  }
  CURL* easy = curl_easy_init();
  if (!easy || !impl_->shared->multi) {
    if (easy) curl_easy_cleanup(easy);
    req->response = HttpNoAnswer("libcurl could not start a request");
    req->done = true;
    return id;
  }
  long ms = long(std::clamp(timeoutSeconds, 0.05, 120.0) * 1000.0);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could leave https
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!impl_->caFile.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, impl_->caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ms);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "hoopfall");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, req->error);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, req.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
  ApplyRequest(easy, request, req.get());
  req->easy = easy;
  {
    std::lock_guard<std::mutex> lock(impl_->shared->m);
    impl_->shared->toAdd.push_back(req);
    curl_multi_wakeup(impl_->shared->multi);
  }
  return id;
}

bool CurlHttp::Poll(RequestId id, HttpResponse* out) {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end()) {
    *out = HttpNoAnswer("unknown request");
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(impl_->shared->m);
    if (!it->second->done) return false;
    *out = std::move(it->second->response);
  }
  impl_->requests.erase(it);
  return true;
}

bool CurlHttp::Wait(RequestId id, double seconds) {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end()) return true;
  std::shared_ptr<Request> r = it->second;
  std::unique_lock<std::mutex> lock(impl_->shared->m);
  return impl_->shared->finished.wait_for(lock, std::chrono::duration<double>(seconds),
                                          [&] { return r->done; });
}

void CurlHttp::Cancel(RequestId id) {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end()) return;
  {
    std::lock_guard<std::mutex> lock(impl_->shared->m);
    if (!it->second->done) {
      impl_->shared->toDrop.push_back(it->second);
      if (impl_->shared->multi) curl_multi_wakeup(impl_->shared->multi);
    }
  }
  impl_->requests.erase(it);
}

}  // namespace hf
