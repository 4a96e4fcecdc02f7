#include <emscripten/emscripten.h>

#include <string>

#include "platform/core/log.h"
#include "platform/services/analytics.h"

namespace hf {

namespace {
const WebAnalytics* g_live = nullptr;
}

WebAnalytics::WebAnalytics() { g_live = this; }
WebAnalytics::~WebAnalytics() {
  if (g_live == this) g_live = nullptr;
}

void WebAnalytics::Record(const AnalyticsEvent& event) {
  events_.push_back(event);
  HF_DEBUG("analytics: %s", AnalyticsEventJson(event).c_str());  // news only when asked for
}

std::string WebAnalytics::EventsJson() const {
  std::string out = "[";
  for (size_t i = 0; i < events_.size(); ++i) {
    if (i) out += ',';
    out += AnalyticsEventJson(events_[i]);
  }
  out += ']';
  return out;
}

}  // namespace hf

// The page's window.hoopfall.events() reads this. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hf_events_json() {
  static std::string text;
  text = hf::g_live ? hf::g_live->EventsJson() : std::string("[]");
  return text.c_str();
}
