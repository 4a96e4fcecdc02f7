#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/services/http.h"

namespace hf {

// The browser runs the request and calls back on the main thread from its event loop; Poll
// only looks at what has arrived.
struct WebHttp::Impl {
  struct Request {
    emscripten_fetch_t* fetch = nullptr;
    HttpResponse response;
    bool done = false;
    // What the browser reads while it sends: kept as long as the request.
    std::vector<std::string> headerTexts;
    std::vector<const char*> headerList;
    std::string body;
    // Given up by the game while the browser still runs it: the browser's answer frees it. The
    // fetch cannot be closed before then (closing does not stop the browser's request, whose
    // answer would then be written into freed memory).
    bool cancelled = false;
  };
  std::unordered_map<RequestId, std::unique_ptr<Request>> requests;
  RequestId next = 1;

  static void Take(emscripten_fetch_t* fetch, bool success) {
    // emscripten_fetch_close calls onerror back when the fetch is not done yet (a time-out):
    // our own close below must not take it again, or the calls recurse until the stack runs
    // over the heap.
    auto* r = static_cast<Request*>(fetch->userData);
    if (!r) return;
    fetch->userData = nullptr;
    if (r->cancelled) {
      emscripten_fetch_close(fetch);
      delete r;
      return;
    }
    // Status 0 means no answer at all (network error, time-out, blocked by the browser);
    // an HTTP error status is still an answer with headers.
    if (fetch->status != 0) {
      r->response.status = fetch->status;
      size_t length = emscripten_fetch_get_response_headers_length(fetch);
      std::string raw(length + 1, '\0');
      emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
      raw.resize(std::strlen(raw.c_str()));
      size_t start = 0;
      while (start < raw.size()) {
        size_t end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        AddHttpHeaderLine(&r->response, std::string_view(raw).substr(start, end - start));
        start = end + 1;
      }
      if (fetch->data && fetch->numBytes > 0)
        r->response.body.assign(fetch->data, size_t(std::min<uint64_t>(fetch->numBytes, 1 << 20)));
    } else {
      r->response = HttpNoAnswer(success ? "empty answer" : "no answer");
      HF_DEBUG("http: no answer for %s", fetch->url ? fetch->url : "?");
    }
    r->done = true;
    r->fetch = nullptr;
    emscripten_fetch_close(fetch);
  }
  // Lets go of a request: one still in flight is handed to its fetch, freed when it answers.
  static void Forget(std::unique_ptr<Request>& r) {
    if (!r->fetch || r->done) return;
    r->cancelled = true;
    r.release();
  }
  static void OnSuccess(emscripten_fetch_t* fetch) { Take(fetch, true); }
  static void OnError(emscripten_fetch_t* fetch) { Take(fetch, false); }
};

WebHttp::WebHttp() : impl_(std::make_unique<Impl>()) {}

WebHttp::~WebHttp() {
  for (auto& [id, r] : impl_->requests) Impl::Forget(r);
}

Http::RequestId WebHttp::Send(const HttpRequest& request) {
  const std::string& url = request.url;
  const double timeoutSeconds = request.timeoutSeconds;
  RequestId id = impl_->next++;
  auto r = std::make_unique<Impl::Request>();
  Impl::Request* req = r.get();
  impl_->requests[id] = std::move(r);
  // Addresses relative to the page stay on its origin; absolute ones follow the desktop rule.
  bool relative = url.find("://") == std::string::npos && !url.empty();
  if ((!relative && !HttpUrlAllowed(url)) || !HttpMethodAllowed(request.method)) {
    HF_LOG("http: refusing %s (https only, plain http only to this machine)", url.c_str());
    req->response = HttpNoAnswer("address refused");
    req->done = true;
    return id;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, request.method.c_str());  // GET, POST or PUT: it fits
  for (const auto& [name, value] : request.headers) {
    req->headerTexts.push_back(name);
    req->headerTexts.push_back(value);
  }
  for (const std::string& text : req->headerTexts) req->headerList.push_back(text.c_str());
  req->headerList.push_back(nullptr);
  attr.requestHeaders = req->headerList.data();
  if (request.method != "GET") {
    req->body = request.body;
    attr.requestData = req->body.data();
    attr.requestDataSize = req->body.size();
  }
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = (unsigned long)(std::clamp(timeoutSeconds, 0.05, 120.0) * 1000.0);
  attr.userData = req;
  attr.onsuccess = &Impl::OnSuccess;
  attr.onerror = &Impl::OnError;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (!req->done) req->fetch = fetch;
  if (!fetch && !req->done) {
    req->response = HttpNoAnswer("the browser could not start the request");
    req->done = true;
  }
  return id;
}

bool WebHttp::Poll(RequestId id, HttpResponse* out) {
  return TakeFinishedRequest(impl_->requests, id, out);
}

void WebHttp::Cancel(RequestId id) {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end()) return;
  Impl::Forget(it->second);
  impl_->requests.erase(it);
}

}  // namespace hf
