#pragma once
// SoundController: plays every sound effect. Two banks of sources, one at the sources' own
// pitch and one whose pitch the caller sets; each request goes to the first source of the
// bank that is not sounding (the first source when all are), so short effects overlap
// without cutting each other off. The stored sound switch silences new requests.
//
// Scene wiring: players, pitchPlayers (non-empty), sounds (16 clips, indexed by Sounds),
// checked at assembly (CheckWiring).
#include <memory>
#include <vector>

#include "gameplay/game_types.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

namespace hf {

class SoundController : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(SoundController)

  std::vector<AudioSource*> players;
  std::vector<AudioSource*> pitchPlayers;
  std::vector<std::shared_ptr<AudioClip>> sounds;

  void CheckWiring(WiringReport& report) const override;

  void Play(Sounds sound, float vol);
  void Play(const AudioClip* clip, float vol);
  void PlayPitch(Sounds sound, float pitch, float vol);
  void PlayPitch(const AudioClip* clip, float pitch, float vol);

 private:
  const AudioClip* ClipOf(Sounds sound) const;
  static AudioSource* Pick(const std::vector<AudioSource*>& bank);
};

}  // namespace hf
