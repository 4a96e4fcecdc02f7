#pragma once
// The testers' knobs of the local publisher: how ads fill (`ads`), whether the player is in a
// consent region (`consent`) and how long a rewarded video runs (`video`). A flag of the
// program or the page's query string wins; otherwise the setting of the same name; otherwise
// the default. A value that makes no sense becomes the default, with one error line.
#include <string>

namespace hf {

class SettingsStore;

struct PublisherKnobs {
  std::string ads = "always";  // always | never | after:SECONDS (from launch)
  std::string consent = "no";  // yes: the player is in a consent region
  float videoSeconds = 5;

  // Seconds from launch when ads first fill, given the load time of one ad ("always": the
  // load time; "after:N": N); negative: never.
  double FirstFillAfter(double loadSeconds) const;
  bool consentRegion() const { return consent == "yes"; }

  // Bad values back to their defaults; false when one was replaced.
  bool Validate();

  // Flags given (non-empty strings, a video of 0 or more) win over the settings "ads",
  // "consent" (strings) and "video" (a number, as an integer or a string).
  static PublisherKnobs Resolve(const std::string& adsFlag, const std::string& consentFlag,
                                float videoFlag, const SettingsStore& settings);
};

}  // namespace hf
