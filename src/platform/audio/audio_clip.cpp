/*
 * Turns the bytes of an Ogg Vorbis or WAV file into interleaved 16-bit samples, choosing the
 * decoder by the file's first bytes and not by its extension. Load reads the file and either hands
 * it to FromMemory or, for a deferred Ogg file, checks the headers and keeps the encoded bytes in
 * the clip. Realise later sends those bytes through FromMemory and moves the result into the same
 * clip. Failures go through Fail, which writes to the caller's string or, without one, to the log.
 */
#include "platform/audio/audio_clip.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio/ogg_check.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace hf {

namespace {

// The top byte is widened before its shift: as a plain int, a byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Returns false so that a decoder can report and leave in one statement. The message is logged
// only when the caller gave no string, so a caller that passes one must report it itself.
bool Fail(std::string* error, const std::string& name, const char* why) {
  std::string msg = "audio: " + name + ": " + why;
  if (error)
    *error = msg;
  else
    HF_ERROR("%s", msg.c_str());
  return false;
}

// The decoder works inside a fixed arena, so a broken header cannot ask for gigabytes, and a
// stream longer than any sound effect is refused rather than decoded.
constexpr size_t kDecoderArena = 2 << 20;
constexpr double kMaxSeconds = 60;

// `headersOnly`: the stream is opened and measured but not decoded (a deferred clip).
bool DecodeVorbis(AudioClip& clip, const uint8_t* data, size_t size, std::string* error,
                  bool headersOnly = false) {
  // The decoder takes its length as an int, so this test must come before the cast below.
  if (size > size_t(INT_MAX)) return Fail(error, clip.name, "file too large");
  std::string why;
  // From here on size covers only the intact pages, so the decoder never reads a cut-off last
  // page.
  size = CheckOggVorbis(data, size, &why);
  if (size == 0) return Fail(error, clip.name, why.c_str());
  // Left uninitialised: clearing 2 MiB for every clip was most of the time a start spent here.
  std::unique_ptr<char[]> arena(new char[kDecoderArena]);
  // The decoder's memory lies in the arena, which must therefore outlive v.
  stb_vorbis_alloc alloc{arena.get(), int(kDecoderArena)};
  int code = 0;
  stb_vorbis* v = stb_vorbis_open_memory(data, int(size), &code, &alloc);
  if (!v)
    return Fail(error, clip.name,
                code == VORBIS_outofmem ? "Ogg Vorbis stream too large" : "broken Ogg Vorbis data");
  stb_vorbis_info info = stb_vorbis_get_info(v);
  clip.channels = info.channels;
  clip.sampleRate = int(info.sample_rate);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1000 ||
      info.sample_rate > 192000) {
    stb_vorbis_close(v);
    return Fail(error, clip.name, "unsupported Ogg Vorbis channel count or sample rate");
  }
  // Counted in samples over all channels, not in frames: 44100 Hz stereo gives 60 * 44100 * 2 =
  // 5292000.
  size_t limit = size_t(kMaxSeconds * info.sample_rate) * size_t(info.channels);
  unsigned frameCount = stb_vorbis_stream_length_in_samples(v);  // 0 when unknown
  // The channel count and rate are already in the clip here, but the limit on length is first
  // applied when the stream is decoded.
  if (headersOnly) {
    stb_vorbis_close(v);
    if (frameCount == 0) return Fail(error, clip.name, "the file holds no sound");
    return true;
  }
  // Reserves only for a stated length within the limit, so an overlong claim allocates nothing up
  // front; the loop below still counts what really arrives.
  if (frameCount > 0 && size_t(frameCount) * size_t(info.channels) <= limit)
    clip.samples.reserve(size_t(frameCount) * size_t(info.channels));
  short buf[4096];
  int frames;
  // The 4096 counts shorts in buf, while the result counts frames per channel, hence the
  // multiplication when appending.
  while ((frames = stb_vorbis_get_frame_short_interleaved(v, info.channels, buf, 4096)) > 0) {
    clip.samples.insert(clip.samples.end(), buf, buf + size_t(frames) * size_t(info.channels));
    if (clip.samples.size() > limit) {
      stb_vorbis_close(v);
      return Fail(error, clip.name, "longer than a minute: not a sound effect");
    }
  }
  // The error has to be fetched before the decoder is closed. The loop ends the same way on a
  // normal end and on a failure, and only this code tells them apart.
  code = stb_vorbis_get_error(v);
  stb_vorbis_close(v);
  // A cut-off tail keeps what decoded; a stream that is corrupt inside is refused.
  if (code != VORBIS__no_error && code != VORBIS_unexpected_eof && code != VORBIS_need_more_data)
    return Fail(error, clip.name, "broken Ogg Vorbis data");
  return true;
}

// RIFF/WAVE with a 16-bit PCM "fmt " chunk; a data chunk cut short keeps the samples it has.
bool DecodeWav(AudioClip& clip, const uint8_t* data, size_t size, std::string* error) {
  bool haveFormat = false;
  // Skips "RIFF", the four-byte size and "WAVE"; the chunks start after them.
  size_t pos = 12;
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    size_t length = Le32(chunk + 4);
    size_t body = pos + 8;
    // The bytes really present of this chunk. Comparing with size - body avoids adding an
    // untrusted length, and the loop condition keeps that difference from going below zero.
    size_t available = size - body < length ? size - body : length;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (available < 16) return Fail(error, clip.name, "WAV format chunk too short");
      uint16_t tag = Le16(data + body);
      uint16_t bits = Le16(data + body + 14);
      // The extensible format keeps its real format code in the first two bytes of the subformat
      // at offset 24, so the chunk must reach 26 bytes before it is read.
      bool extensiblePcm = tag == 0xFFFE && available >= 26 && Le16(data + body + 24) == 1;
      if ((tag != 1 && !extensiblePcm) || bits != 16)
        return Fail(error, clip.name, "only 16-bit PCM WAV is supported");
      clip.channels = Le16(data + body + 2);
      clip.sampleRate = int(Le32(data + body + 4));
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, clip.name, "WAV data before its format");
      if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0)
        return Fail(error, clip.name, "unsupported WAV channel count or sample rate");
      // Rounds down to whole frames so that the channels stay paired: 10 bytes of stereo give 10 /
      // 4 = 2 frames, or 4 samples, and the last 2 bytes are dropped.
      size_t count = available / (2 * size_t(clip.channels)) * size_t(clip.channels);
      clip.samples.resize(count);
      for (size_t i = 0; i < count; ++i) clip.samples[i] = int16_t(Le16(data + body + 2 * i));
      return true;
    }
    // Chunks are padded to an even size: a body at 20 with length 5 puts the next header at 26.
    pos = body + length + (length & 1);
    if (pos < body) break;  // length wrapped around
  }
  return Fail(error, clip.name, "WAV file without sound data");
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromMemory(const std::string& name, const uint8_t* data,
                                                 size_t size, std::string* error) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  bool ok;
  if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0)
    ok = DecodeVorbis(*clip, data, size, error);
  else if (data && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 &&
           std::memcmp(data + 8, "WAVE", 4) == 0)
    ok = DecodeWav(*clip, data, size, error);
  else
    ok = Fail(error, name, "not an Ogg Vorbis or WAV file");
  if (!ok) return nullptr;
  if (clip->channels < 1 || clip->channels > 2) {
    Fail(error, name, "only mono and stereo sounds are supported");
    return nullptr;
  }
  // A decoder can succeed with nothing decoded, for example on a WAV data chunk of length zero.
  if (clip->samples.empty()) {
    Fail(error, name, "the file holds no sound");
    return nullptr;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error,
                                           bool deferDecoding) {
  std::vector<uint8_t> bytes;
  if (std::string why; !ReadRegularFile(path, kAssetFileCap, &bytes, &why)) {
    Fail(error, path, "cannot read the file");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  // Only Ogg files are deferred; a WAV file is decoded at once even when deferral was asked for.
  if (deferDecoding && bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    clip = std::make_shared<AudioClip>();
    // The full path serves as the name while decoding, so that errors name the file; the short
    // name replaces it below.
    clip->name = path;
    if (!DecodeVorbis(*clip, bytes.data(), bytes.size(), error, true)) return nullptr;
    // Non-empty encoded bytes are what marks the clip as undecoded, so they are stored only after
    // the headers passed.
    clip->encoded_ = std::move(bytes);
  } else {
    clip = FromMemory(path, bytes.data(), bytes.size(), error);
  }
  if (clip) {
    // "assets/sounds/ball_hit.ogg" is the clip "ball_hit".
    size_t slash = path.find_last_of("/\\");
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes, so "a.b.ogg" becomes "a.b"; a name without a dot is kept
    // whole.
    clip->name = file.substr(0, file.find_last_of('.'));
  }
  return clip;
}

bool AudioClip::Realise() const {
  if (encoded_.empty()) return false;
  // The bytes leave the clip before decoding, so a failed clip is not tried again: this call
  // returns true, later ones false, and the samples stay empty.
  std::vector<uint8_t> bytes = std::move(encoded_);
  encoded_.clear();
  std::string why;
  auto decoded = FromMemory(name, bytes.data(), bytes.size(), &why);
  if (!decoded) {
    HF_ERROR("sound %s: %s; it stays silent", name.c_str(), why.c_str());
    return true;
  }
  auto& self = const_cast<AudioClip&>(*this);
  self.sampleRate = decoded->sampleRate;
  self.channels = decoded->channels;
  self.samples = std::move(decoded->samples);
  return true;
}

}  // namespace hf
