#include "services/global_manager.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "persistence/settings_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/publisher.h"
#include "platform/services/remote_config.h"
#include "platform/storage/settings_store.h"
#include "services/custom_utils.h"

namespace hf {

GlobalManager* GlobalManager::instance = nullptr;

namespace {
constexpr float kConfigWaitSeconds = 3.0f;

// Base-10 integer of the whole text; false for anything else.
bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Rejects overflow, trailing text and values beyond 32 bits, which a 64-bit long would accept:
  // "12s" stops at the s and fails.
  if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}
}  // namespace

// A duplicate being destroyed must not clear the real instance. The subscription's callback holds
// `this`, so it has to end here too.
GlobalManager::~GlobalManager() {
  if (instance == this) instance = nullptr;
  if (subscriptionId_) GetRemoteConfig().Unsubscribe(subscriptionId_);
}

void GlobalManager::ApplyConfigFlags(int val) { GetSettings().SetInt(keys::kGameOptionFlags, val); }

void GlobalManager::ToggleGDPR() {
  GetPublisher().ShowConsentDialog([] { HF_LOG("GDPR CLOSED!!"); });
}

void GlobalManager::Awake() {
  if (instance && instance != this) {
    // Start and OnApplicationPause check this flag, so a duplicate does nothing even if they are
    // still called on it.
    duplicate_ = true;
    Engine::Get().scene.Destroy(node());
    return;
  }
  // The scene keeps this node for the life of the application.
  instance = this;
  node()->SetName(node()->name() + "Locked");
  // Invoke and CancelInvoke find the method by this name, so the strings must match.
  RegisterMethod("GAConfigReceived", [this] { GAConfigReceived(); });
}

void GlobalManager::Start() {
  if (duplicate_) return;
  consentRequired_ = CustomUtils::IsInGDPRCountry();
  consentAcquired_ = GetSettings().HasKey(keys::kGDPRConfirmed);
  GetPublisher().ShowLaunchInterstitial([this] {
    if (!consentRequired_) return;
    // A developer's line: a player's console stays quiet.
    HF_DEBUG("PROMO CLOSED : CONSENT ACQUIRED %s", consentAcquired_ ? "True" : "False");
    if (!consentAcquired_) ContinueInit();
  });
  if (!consentRequired_ || consentAcquired_) ContinueInit();
}

void GlobalManager::ContinueInit() {
  if (initialized) return;
  GetSettings().SetInt(keys::kGDPRConfirmed, 1);
  bool consent = GetPublisher().HasConsent();
  if (consent) subscriptionId_ = GetRemoteConfig().Subscribe([this] { GAConfigReceived(); });
  GetPublisher().ShowBanner();
  // A configuration already here (or none configured) is not waited for: the menu comes as
  // soon as consent is answered.
  bool waitForConfig = consent && !GetRemoteConfig().loaded();
  Invoke("GAConfigReceived", waitForConfig ? kConfigWaitSeconds : 0.0f);
  initialized = true;
}

void GlobalManager::GAConfigReceived() {
  if (subscriptionId_) GetRemoteConfig().Unsubscribe(subscriptionId_);
  subscriptionId_ = 0;
  CancelInvoke("GAConfigReceived");
  if (configLoaded) return;
  RemoteConfig& rc = GetRemoteConfig();
  std::string text;
  int value = 0;
  // A value that is there but not a number is ignored, and said so: the configuration arrives
  // once a launch, so this is once.
  auto ignored = [](const char* key, const std::string& v) {
    HF_ERROR("remote config: ignored %s \"%s\": not a whole number", key, v.c_str());
  };
  if (rc.GetString("inter_timer", &text)) {
    if (ParseInt(text, value))
      CustomUtils::SECONDS_PER_AD = value;
    else
      ignored("inter_timer", text);
  }
  const char* optionsKey = useTestConfig ? "test_options" : "game_options";
  if (rc.GetString(optionsKey, &text)) {
    HF_LOG("Received Options Config: %s", text.c_str());
    if (ParseInt(text, value))
      GetSettings().SetInt(keys::kGameOptionFlags, value);
    else
      ignored(optionsKey, text);
  }
  ApplyConfigFlags(GetSettings().GetInt(keys::kGameOptionFlags, 0));
  configLoaded = true;
  if (onConfigLoaded) onConfigLoaded();
}

void GlobalManager::OnApplicationPause(bool paused) {
  if (duplicate_) return;
  int64_t now = Engine::Get().deviceClock().NowMicros();
  if (paused) {
    timeStamp = now;
    return;
  }
  if (CustomUtils::IsInterstitielReady() && CustomUtils::CanShowAds()) {
    CustomUtils::DesignEvent("Ads:Breakpoint:Inactive");
    // Whole seconds: 95,500,000 microseconds away is reported as 95. It is sent only when an
    // interstitial is ready and pacing allows one.
    CustomUtils::DesignEvent("app_resumed", float((now - timeStamp) / 1000000));
  }
}

}  // namespace hf
