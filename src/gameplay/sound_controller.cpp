/*
 * Turns a sound id or a clip into a one-shot on one of two banks of sources. The id forms look up
 * the clip and pass it to the clip forms, which test the stored switch and the clip before Pick
 * chooses a source. A missing clip or source ends the request silently.
 */
#include "gameplay/sound_controller.h"

#include <algorithm>

#include "persistence/storage.h"
#include "platform/core/wiring.h"

namespace hf {

const AudioClip* SoundController::ClipOf(Sounds sound) const {
  size_t i = size_t(sound);
  return i < sounds.size() ? sounds[i].get() : nullptr;
}

AudioSource* SoundController::Pick(const std::vector<AudioSource*>& bank) {
  if (bank.empty()) return nullptr;
  for (AudioSource* s : bank)
    if (s && !s->isPlaying()) return s;
  // The front entry may itself be null, so both callers test what they get.
  return bank.front();
}

void SoundController::CheckWiring(WiringReport& report) const {
  auto complete = [](const auto& list) {
    return !list.empty() && std::find(list.begin(), list.end(), nullptr) == list.end();
  };
  report.RequireThat("SoundController.players", complete(players));
  report.RequireThat("SoundController.pitchPlayers", complete(pitchPlayers));
  report.RequireThat("SoundController.sounds (one clip per sound)",
                     sounds.size() == size_t(kSoundsCount) && complete(sounds));
}

void SoundController::Play(Sounds sound, float vol) { Play(ClipOf(sound), vol); }

void SoundController::Play(const AudioClip* clip, float vol) {
  if (Storage::sound == 0 || !clip) return;
  if (AudioSource* s = Pick(players)) s->PlayOneShot(*clip, vol);
}

void SoundController::PlayPitch(Sounds sound, float pitch, float vol) {
  PlayPitch(ClipOf(sound), pitch, vol);
}

void SoundController::PlayPitch(const AudioClip* clip, float pitch, float vol) {
  if (Storage::sound == 0 || !clip) return;
  AudioSource* s = Pick(pitchPlayers);
  if (!s) return;
  // The pitch stays on the source, so each request sets its own before playing.
  s->SetPitch(pitch);
  s->PlayOneShot(*clip, vol);
}

}  // namespace hf
