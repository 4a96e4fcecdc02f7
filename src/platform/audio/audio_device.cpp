#include "platform/audio/audio_device.h"

#include "platform/core/engine.h"

namespace hf {

AudioDevice& GetAudioDevice() {
  if (Engine* engine = Engine::TryGet())
    if (AudioDevice* device = engine->Service<AudioDevice>()) return *device;
  // The null service: sources still keep time, nothing is heard.
  static const std::unique_ptr<AudioDevice> silent = CreateSilentAudioDevice();
  return *silent;
}

}  // namespace hf
