#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/services/http.h"

namespace hf {

struct CurlHttp::Impl {
  struct Request {
    CURL* easy = nullptr;
    HttpResponse response;
    bool done = false;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;  // the request's own, kept until the handle goes
  };

  CURLM* multi = nullptr;
  std::string caFile;
  std::unordered_map<RequestId, std::unique_ptr<Request>> requests;
  RequestId next = 1;

  // The request's method, headers and body on a fresh handle. The body is copied, so the
  // caller's request need not outlive the transfer.
  static void ApplyRequest(CURL* easy, const HttpRequest& request, Request* r) {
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

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    std::string_view line(data, size * count);
    // A new status line starts a new response (after a 100 Continue): forget the old headers.
    if (line.rfind("HTTP/", 0) == 0) r->response.headers.clear();
    AddHttpHeaderLine(&r->response, line);
    return size * count;
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    if (r->response.body.size() + size * count > kMaxBodyBytes) {
      r->tooLarge = true;
      return 0;  // aborts the transfer
    }
    r->response.body.append(data, size * count);
    return size * count;
  }

  void Finish(Request* r, CURLcode result) {
    r->done = true;
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
      r->response.status = int(status);
    } else {
      std::string why = r->tooLarge   ? std::string("response too large")
                        : r->error[0] ? std::string(r->error)
                                      : std::string(curl_easy_strerror(result));
      // No complete answer: report none at all, never half a set of headers.
      r->response = HttpNoAnswer(why);
      HF_DEBUG("http: no answer: %s", why.c_str());
    }
    curl_multi_remove_handle(multi, r->easy);
    curl_easy_cleanup(r->easy);
    r->easy = nullptr;
    curl_slist_free_all(r->headers);
    r->headers = nullptr;
  }

  void Drop(Request* r) {
    if (!r->easy) return;
    curl_multi_remove_handle(multi, r->easy);
    curl_easy_cleanup(r->easy);
    r->easy = nullptr;
    curl_slist_free_all(r->headers);
    r->headers = nullptr;
  }
};

CurlHttp::CurlHttp(std::string caFile) : impl_(std::make_unique<Impl>()) {
  impl_->caFile = std::move(caFile);
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
  for (auto& [id, r] : impl_->requests) impl_->Drop(r.get());
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

Http::RequestId CurlHttp::Send(const HttpRequest& request) {
  const std::string& url = request.url;
  const double timeoutSeconds = request.timeoutSeconds;
  RequestId id = impl_->next++;
  auto r = std::make_unique<Impl::Request>();
  Impl::Request* req = r.get();
  impl_->requests[id] = std::move(r);
  if (!HttpUrlAllowed(url) || !HttpMethodAllowed(request.method)) {
    HF_LOG("http: refusing %s %s (GET, POST, PUT; https only, plain http only to this machine)",
           request.method.c_str(), url.c_str());
    req->response = HttpNoAnswer("address refused");
    req->done = true;
    return id;
  }
  CURL* easy = curl_easy_init();
  if (!easy || !impl_->multi) {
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
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, req);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, req);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, req);
  Impl::ApplyRequest(easy, request, req);
  req->easy = easy;
  if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    req->easy = nullptr;
    curl_slist_free_all(req->headers);
    req->headers = nullptr;
    req->response = HttpNoAnswer("libcurl could not queue the request");
    req->done = true;
  }
  return id;
}

bool CurlHttp::Poll(RequestId id, HttpResponse* out) {
  if (impl_->multi) {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Impl::Request* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
      if (r) impl_->Finish(r, msg->data.result);
    }
  }
  return TakeFinishedRequest(impl_->requests, id, out);
}

void CurlHttp::Cancel(RequestId id) {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end()) return;
  impl_->Drop(it->second.get());
  impl_->requests.erase(it);
}

}  // namespace hf
