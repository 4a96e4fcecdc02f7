#include "platform/audio/audio_device.h"

#include "platform/core/service_locator.h"

namespace hf {

AudioDevice& GetAudioDevice() {
  // The null service: sources still keep time, nothing is heard.
  static const std::unique_ptr<AudioDevice> silent = CreateSilentAudioDevice();
  return ServiceOr<AudioDevice>(*silent);
}

}  // namespace hf
