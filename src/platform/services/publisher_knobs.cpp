/*
 * Turns the publisher's options into checked values. Resolve takes each from a flag, a stored
 * setting or a default, then runs Validate, which replaces and logs bad ones. FirstFillAfter
 * parses the ads text again with the parser Validate used, so both accept the same delays.
 */
#include "platform/services/publisher_knobs.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/storage/settings_store.h"

namespace hf {

namespace {

// A whole text as a finite number of 0 or more.
bool ParseSeconds(const std::string& text, double* out) {
  // Without this, empty text would pass as 0: strtod reads nothing and leaves end at the end of
  // the text.
  if (text.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // "12s" stops at the s and "1e999" overflows to infinity; both are refused and *out keeps its
  // value.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
  *out = v;
  return true;
}

bool ParseAfter(const std::string& ads, double* seconds) {
  // "after:2.5" gives 2.5; a bare "after:" leaves empty text and is refused.
  return ads.rfind("after:", 0) == 0 && ParseSeconds(ads.substr(6), seconds);
}

}  // namespace

double PublisherKnobs::FirstFillAfter(double loadSeconds) const {
  if (ads == "never") return -1;
  double after = 0;
  if (ParseAfter(ads, &after)) return after;
  return loadSeconds;
}

bool PublisherKnobs::Validate() {
  bool ok = true;
  double after = 0;
  if (ads != "host" && ads != "always" && ads != "never" && !ParseAfter(ads, &after)) {
    HF_ERROR("publisher: ads \"%s\" is not host, always, never or after:SECONDS; using %s",
             ads.c_str(), fallbackAds.c_str());
    ads = fallbackAds;
    ok = false;
  }
  if (consent != "yes" && consent != "no") {
    HF_ERROR("publisher: consent \"%s\" is not yes or no; using no", consent.c_str());
    consent = "no";
    ok = false;
  }
  // NaN is not below 0, so isfinite has to catch it.
  if (!std::isfinite(videoSeconds) || videoSeconds < 0) {
    HF_ERROR("publisher: video %g is not a number of seconds; using 5", double(videoSeconds));
    videoSeconds = 5;
    ok = false;
  }
  return ok;
}

PublisherKnobs PublisherKnobs::Resolve(const std::string& adsFlag, const std::string& consentFlag,
                                       float videoFlag, const SettingsStore& settings,
                                       const std::string& defaultAds) {
  PublisherKnobs k;
  k.ads = k.fallbackAds = defaultAds;
  k.ads = !adsFlag.empty()
              ? adsFlag
              : settings.GetString("ads", k.ads);  // the game's own "ads" is an integer
  k.consent = !consentFlag.empty() ? consentFlag : settings.GetString("consent", k.consent);
  // A negative flag means none was given, so 0 is a real length.
  if (videoFlag >= 0) {
    k.videoSeconds = videoFlag;
  } else if (settings.HasKey("video")) {
    std::string text = settings.GetString("video", "");
    double v = 0;
    if (text.empty()) {
      k.videoSeconds = float(settings.GetInt("video", 5));
    } else if (ParseSeconds(text, &v)) {
      k.videoSeconds = float(v);
    } else {
      HF_ERROR("publisher: video \"%s\" is not a number of seconds; using 5", text.c_str());
    }
  }
  k.Validate();
  return k;
}

}  // namespace hf
