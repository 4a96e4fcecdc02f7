/*
 * Passes each late frame's dt to the current audio device.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_device.h"

namespace hf {

void AudioSystem::OnLateFrame(Engine& e, float dt) { GetAudioDevice().Update(dt); }

}  // namespace hf
