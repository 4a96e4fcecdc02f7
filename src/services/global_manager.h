#pragma once
// GlobalManager: the one long-lived service object. It gates the start of play: the menu is
// offered only once privacy consent is settled and remote configuration has arrived or been
// given up on (3 s). It owns the stored game-option flag word and reports the length of an
// absence when the application returns to the foreground.
//
// Scene wiring: useTestConfig.
#include <cstdint>
#include <functional>

#include "platform/core/behaviour.h"

namespace hf {

enum class GameOptions : int { None = 0 };

class GlobalManager : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(GlobalManager)
  ~GlobalManager() override;

  static GlobalManager* instance;
  // What starts once configuration has arrived or been given up on (the menu is offered).
  // Installed at assembly; unset, nothing.
  std::function<void()> onConfigLoaded;
  bool initialized = false;
  bool useTestConfig = false;
  int64_t timeStamp = 0;  // device clock, microseconds
  bool configLoaded = false;

  static GlobalManager* GetInstance() { return instance; }
  static bool GetSavedOptionValue(GameOptions option, bool defaultValue);
  static void SetSavedOptionValue(GameOptions option, bool value);
  static void ApplyConfigFlags(int val);
  void ToggleGDPR();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  bool waitingForConfig() const { return subscriptionId_ != 0; }

 private:
  void ContinueInit();
  void GAConfigReceived();
  bool consentRequired_ = false;
  bool consentAcquired_ = false;
  int subscriptionId_ = 0;
  bool duplicate_ = false;
};

}  // namespace hf
