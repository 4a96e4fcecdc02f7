#pragma once
// The knobs of the local publisher: whose ads are shown and how they fill (`ads`), whether the
// player is in a consent region (`consent`) and how long a rewarded video runs (`video`). A flag of
// the program or the page's query string wins; otherwise the setting of the same name; otherwise
// the default. A value that makes no sense becomes the default, with one error line.
#include <string>

namespace hf {

class SettingsStore;

struct PublisherKnobs {
  // host: the host's real ad network, if any (a player's game); the testers' stand-ins:
  // always | never | after:SECONDS (from launch)
  std::string ads = "always";
  std::string consent = "no";  // yes: the player is in a consent region
  float videoSeconds = 5;

  // Seconds from launch when ads first fill, given the load time of one ad ("always": the
  // load time; "after:N": N); negative: never.
  double FirstFillAfter(double loadSeconds) const;
  bool consentRegion() const { return consent == "yes"; }
  bool hostAds() const { return ads == "host"; }

  // Bad values back to their defaults (an ads value to `fallbackAds`); false when one was
  // replaced.
  bool Validate();
  std::string fallbackAds = "always";

  // Flags given (non-empty strings, a video of 0 or more) win over the settings "ads",
  // "consent" (strings) and "video" (a number, as an integer or a string); then the host's
  // `defaultAds`.
  static PublisherKnobs Resolve(const std::string& adsFlag, const std::string& consentFlag,
                                float videoFlag, const SettingsStore& settings,
                                const std::string& defaultAds = "always");
};

}  // namespace hf
