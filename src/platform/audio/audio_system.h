#pragma once
// AudioSystem: advances the audio device once a frame, after the behaviours have started
// their sounds (the silent device counts playing time here). The host adds it to the engine.
#include "platform/core/engine.h"

namespace hf {

class AudioSystem : public EngineSystem {
 public:
  void OnLateFrame(Engine& e, float dt) override;
};

}  // namespace hf
