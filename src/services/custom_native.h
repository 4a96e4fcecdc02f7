#pragma once
// CustomNative: questions to the platform the game runs on (is an app installed, the
// locale) and handing an address to the system. Store pages and review requests do nothing
// on our platforms.
#include <string>

namespace hf {

class CustomNative {
 public:
  static bool CheckURLScheme(const std::string& bundle);
  static std::string GetLocale();
  static void RequestReview();
  static void OpenURL(const std::string& url);
};

}  // namespace hf
