/*
 * Vets addresses before they are opened, cuts locale values down to language and country, and
 * works out the state folder. The desktop, web and recording versions of OpenUrl pass through
 * CheckOpenableUrl first, so one rule covers them, and the desktop and web locale lookups share
 * NormalizeLocale.
 */
#include "platform/services/system.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/service_locator.h"

namespace hf {

namespace {
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  static const char* const kSchemes[] = {"https://", "http://", "fb://", "instagram://"};
  bool known = std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const char* scheme) {
    return StartsWith(url, scheme) && url.size() > std::char_traits<char>::length(scheme);
  });
  if (!known) return false;
  // Spaces and control characters never occur in an address we build; refuse them rather
  // than let a receiving program split or reinterpret the text.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool CheckOpenableUrl(const std::string& url) {
  if (IsOpenableUrl(url)) return true;
  HF_LOG("refusing to open \"%s\": not an address", url.c_str());
  return false;
}

std::string NormalizeLocale(const std::string& value) {
  std::string v = value.substr(0, value.find_first_of(".@"));
  // The cut comes first, so "C.UTF-8" is already "C" here and counts as naming no language.
  if (v.empty() || v == "C" || v == "POSIX") return {};
  std::replace(v.begin(), v.end(), '-', '_');
  return v;
}

std::string LocaleFromValues(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    std::string locale = NormalizeLocale(value);
    // A value such as "C" does not end the search: LC_ALL "C" with LANG "de_DE.UTF-8" gives
    // "de_DE".
    if (!locale.empty()) return locale;
  }
  return "en_US";
}

std::string DefaultStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // An empty or relative value falls through to HOME.
  if (state && state[0] == '/') return std::string(state) + "/hoopfall";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/hoopfall";
  return {};
}

bool RecordingSystem::OpenUrl(const std::string& url) {
  if (!CheckOpenableUrl(url)) return false;
  opened.push_back(url);
  return true;
}

bool RecordingSystem::IsAppInstalled(const std::string& package) {
  return std::find(installedApps.begin(), installedApps.end(), package) != installedApps.end();
}

SystemServices& GetSystem() { return ServiceOrDefault<SystemServices, RecordingSystem>(); }

}  // namespace hf
