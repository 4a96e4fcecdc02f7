/*
 * Plays clips through a fixed pool of OpenAL sources. Open sets up the device, context and
 * sources; if a step fails it returns null with a reason, and CreateOpenAlAudioDevice supplies the
 * silent device instead. Play gets the clip's buffer from BufferFor, which uploads the samples on
 * first use, then takes over a source and returns an id built from its slot and generation.
 * IsPlaying and SetPitch resolve that id through SourceOf, which rejects it once the source has
 * been reused. Buffers stay until the device is destroyed.
 */
#include "platform/audio/openal_audio_device.h"

#include <AL/al.h>

#include <cstdio>
#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/audio_clip.h"
#include "platform/audio/silent_audio_device.h"
#include "platform/audio/voice_id.h"
#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
// Emscripten implements the pause/resume extension but its headers do not declare it.
extern "C" void emscripten_alcDevicePauseSOFT(ALCdevice* device);
extern "C" void emscripten_alcDeviceResumeSOFT(ALCdevice* device);
#endif

namespace hf {

namespace {
// Shared by all devices in the process, so that a handle left in a clip by an earlier device is
// not taken for one of the next device's.
uint32_t g_nextSerial = 0;

// Handles: the device's serial in the top byte, the buffer's index + 1 below it.
constexpr uint32_t kIndexMask = 0x00FFFFFFu;

// While OpenAL probes its backends, ALSA and OpenAL print a dozen lines about a missing sound
// card; the game says it in one. HOOPFALL_DEBUG keeps them. (The browser prints nothing.)
#ifndef __EMSCRIPTEN__
class QuietStderr {
 public:
  QuietStderr() {
    // An early return leaves saved_ at -1, which tells the destructor there is nothing to restore.
    if (std::getenv("HOOPFALL_DEBUG")) return;
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    // Text already buffered belongs to the real stderr and must leave before the switch.
    std::fflush(stderr);
    saved_ = dup(2);
    if (saved_ >= 0) dup2(null, 2);
    close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    // Flushed while descriptor 2 still points to /dev/null, or the text held back would appear
    // after the restore.
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
#else
struct QuietStderr {
  QuietStderr() {}  // user-provided, so a scoped one is not "unused"
};
#endif
}  // namespace

std::unique_ptr<AudioDevice> CreateOpenAlAudioDevice() {
  std::string why;
  if (auto device = OpenAlAudioDevice::Open(&why)) return device;
  HF_LOG("audio: no sound device (%s), the game runs silent", why.c_str());
  return CreateSilentAudioDevice();
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string* why) {
  std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
  {
    // Lives only for the open call, so later messages reach stderr again.
    QuietStderr quiet;
    d->device_ = alcOpenDevice(nullptr);
  }
  if (!d->device_) {
    *why = "no output device could be opened";
    return nullptr;
  }
  d->context_ = alcCreateContext(d->device_, nullptr);
  if (!d->context_ || !alcMakeContextCurrent(d->context_)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "no context, ALC error 0x%04x",
                  unsigned(alcGetError(d->device_)));
    *why = buf;
    return nullptr;  // the destructor closes what was opened
  }
  // Reading the error also clears it, so the check below reports only the source creation.
  alGetError();
  ALuint sources[kSources];
  alGenSources(kSources, sources);
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "no sources, AL error 0x%04x", unsigned(err));
    *why = buf;
    // voices_ is still empty here, so the destructor deletes no sources and closes just the
    // context and device.
    return nullptr;
  }
  d->voices_.resize(kSources);
  for (int i = 0; i < kSources; ++i) {
    d->voices_[size_t(i)].source = sources[i];
    // On the listener: the game's sounds are not placed in the world.
    alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(sources[i], AL_POSITION, 0, 0, 0);
    alSourcei(sources[i], AL_LOOPING, AL_FALSE);
  }
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "sources refused their settings, AL error 0x%04x",
                  unsigned(err));
    *why = buf;
    return nullptr;
  }
  // Runs from 1 to 255: it fits the top byte of a handle and is never 0, so a clip with the
  // initial handle 0 matches no device.
  d->serial_ = (g_nextSerial++ % 255) + 1;
  d->buffers_.reserve(64);
  return d;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  if (context_) {
    for (Voice& v : voices_) {
      alSourceStop(v.source);
      // A buffer still attached to a source cannot be deleted, so the sources let go first. The
      // context must still be current for these calls, and the device closes last.
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    if (!buffers_.empty()) alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClip& clip) {
  uint32_t index = clip.deviceHandle & kIndexMask;
  // With serial 3, handle 0x03000002 means buffers_[1]. A different serial falls through to a new
  // upload, which overwrites the handle.
  if ((clip.deviceHandle >> 24) == serial_ && index >= 1 && index <= buffers_.size())
    return buffers_[index - 1];
  if (clip.samples.empty() || (clip.channels != 1 && clip.channels != 2) || clip.sampleRate <= 0)
    return 0;
  // One more buffer would carry the index into the serial's byte.
  if (buffers_.size() >= kIndexMask) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
               clip.samples.data(), ALsizei(clip.samples.size() * sizeof(int16_t)),
               clip.sampleRate);
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    HF_ERROR("audio: could not upload %s (AL error 0x%04x)", clip.name.c_str(), unsigned(err));
    if (buffer) alDeleteBuffers(1, &buffer);
    clip.deviceHandle = 0;
    return 0;
  }
  buffers_.push_back(buffer);
  // The size after the push is the new index plus 1, as the handle needs.
  clip.deviceHandle = (serial_ << 24) | uint32_t(buffers_.size());
  return buffer;
}

VoiceId OpenAlAudioDevice::Play(const AudioClip& clip, float volume, float pitch) {
  ALuint buffer = BufferFor(clip);
  if (!buffer) return 0;
  // A source that has gone quiet, else the one that started longest ago.
  size_t slot = 0;
  // The search stops at the first source that is not playing. With all busy and started at 7, 4
  // and 9, slot 1 is taken and its sound is cut off.
  bool found = false;
  for (size_t i = 0; i < voices_.size() && !found; ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[i].source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
      slot = i;
      found = true;
    } else if (voices_[i].started < voices_[slot].started) {
      slot = i;
    }
  }
  Voice& v = voices_[slot];
  alGetError();
  // A playing source refuses a new buffer, so it is stopped first.
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, ALint(buffer));
  alSourcef(v.source, AL_GAIN, voice::ClampGain(volume));
  alSourcef(v.source, AL_PITCH, voice::ClampPitch(pitch));
  alSourcePlay(v.source);
  // Raised even if the play fails, because the earlier sound has been stopped and its id must no
  // longer match.
  v.generation++;
  v.started = ++plays_;
  if (ALenum err = alGetError(); err != AL_NO_ERROR) {
    // Only the first failure is logged, so a lasting fault does not fill the log with one line per
    // sound.
    if (!reportedError_)
      HF_ERROR("audio: could not play %s (AL error 0x%04x)", clip.name.c_str(), unsigned(err));
    reportedError_ = true;
    return 0;
  }
  return voice::Make(uint32_t(slot), v.generation);
}

unsigned OpenAlAudioDevice::SourceOf(VoiceId id) const {
  int slot = voice::SlotOf(id);
  if (slot < 0 || size_t(slot) >= voices_.size()) return 0;
  const Voice& v = voices_[size_t(slot)];
  // A generation that differs means the source now plays something else. The 0 returned makes
  // IsPlaying say false and SetPitch do nothing, so an old id cannot bend another sound.
  return v.generation == voice::GenerationOf(id) ? v.source : 0;
}

bool OpenAlAudioDevice::IsPlaying(VoiceId id) const {
  ALuint source = SourceOf(id);
  if (!source) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlAudioDevice::SetPitch(VoiceId id, float pitch) {
  if (ALuint source = SourceOf(id)) alSourcef(source, AL_PITCH, voice::ClampPitch(pitch));
}

void OpenAlAudioDevice::Resume() {
#ifdef __EMSCRIPTEN__
  // The browser holds the audio context suspended until a gesture; pausing and resuming the
  // device from inside the first touch starts it.
  emscripten_alcDevicePauseSOFT(device_);
  emscripten_alcDeviceResumeSOFT(device_);
#else
  alcProcessContext(context_);
#endif
}

}  // namespace hf
