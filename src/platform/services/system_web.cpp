#include <emscripten/emscripten.h>

#include "platform/core/log.h"
#include "platform/services/system.h"

namespace hf {

// clang-format off
EM_JS(void, hf_open_tab, (const char* url), {
  try {
    window.open(UTF8ToString(url), "_blank");
  } catch (e) {
  }
});

// Copies navigator.language into `out` (at most `size` bytes with the terminator).
EM_JS(void, hf_navigator_language, (char* out, int size), {
  var lang = (typeof navigator !== "undefined" && navigator.language) ? navigator.language : "";
  stringToUTF8(lang, out, size);
});
// clang-format on

bool WebSystem::OpenUrl(const std::string& url) {
  if (!CheckOpenableUrl(url)) return false;
  hf_open_tab(url.c_str());
  return true;
}

std::string WebSystem::GetLocale() {
  char buf[64] = {0};
  hf_navigator_language(buf, int(sizeof buf));
  std::string locale = NormalizeLocale(buf);
  return locale.empty() ? "en_US" : locale;
}

}  // namespace hf
