// Clips load from Ogg Vorbis and 16-bit WAV; every shipped sound loads; a missing or broken
// file gives no clip and a message that names it.
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

using namespace hf;
namespace fs = std::filesystem;

namespace {
// The shipped-sound scan, the deferred test and the truncated.ogg case all read from here, and the
// last test passes the folder itself to Load.
const fs::path kSounds = fs::path(HF_ASSETS_DIR) / "sounds";

// Binary mode keeps every byte as stored; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Rewrites any file of the same name left by an earlier run. The stream is a temporary, so it is
// flushed and closed at the end of its statement, before a caller hands the path to Load.
fs::path WriteTemp(const std::string& name, const std::string& bytes) {
  fs::path dir = fs::path(HF_BINARY_DIR) / "audio_test_files";
  fs::create_directories(dir);
  fs::path p = dir / name;
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

// RIFF numbers are little-endian: 22050 is 0x5622 and goes out as 22 56.
void Put16(std::string& s, uint16_t v) { s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8)); }
void Put32(std::string& s, uint32_t v) {
  Put16(s, uint16_t(v & 0xFFFF)), Put16(s, uint16_t(v >> 16));
}

// A RIFF/WAVE file; `bits` other than 16 makes an unsupported one.
std::string Wav(int channels, int rate, const std::vector<int16_t>& samples, int bits = 16) {
  // The two chunk bodies are built first, because the sizes written ahead of them depend on
  // data.size().
  std::string fmt, data, out;
  // Format tag 1 is plain PCM.
  Put16(fmt, 1), Put16(fmt, uint16_t(channels)), Put32(fmt, uint32_t(rate));
  // Byte rate and frame size stay those of 16-bit samples whatever `bits` says: stereo at 11025 Hz
  // gives 44100 bytes a second and 4 bytes a frame.
  Put32(fmt, uint32_t(rate * channels * 2)), Put16(fmt, uint16_t(channels * 2)),
      Put16(fmt, uint16_t(bits));
  for (int16_t v : samples) Put16(data, uint16_t(v));
  out = "RIFF";
  Put32(out, uint32_t(4 + 8 + 16 + 8 + data.size()));
  out += "WAVE";
  out += "LIST";  // a chunk the loader skips
  // An odd-sized RIFF chunk is followed by a pad byte its size leaves out, so the loader must step
  // over 4 bytes for a size of 3 to land on "fmt ".
  Put32(out, 3);
  // The explicit length keeps the NUL, which a plain literal would lose.
  out += std::string("abc\0", 4);
  out += "fmt ";
  Put32(out, 16);
  out += fmt + "data";
  Put32(out, uint32_t(data.size()));
  return out + data;
}
}  // namespace

// The sets are compared whole, so a sound added to the folder but not listed here fails just as a
// lost one does.
TEST(AudioClip, EveryShippedSoundLoads) {
  const std::set<std::string> expected = {
      "button",        "ball_hit",      "fire_throw",      "throw",
      "swish",         "net",           "score",           "fail",
      "fail_gameover", "startup",       "perfect",         "clock",
      "fire2",         "complete",      "firework",        "button_feature",
      "machine_fail",  "machine_happy", "machine_jackpot", "machine_pre_item",
      "machine_start", "machine_lever", "machine_unlucky", "wheel_spin"};
  std::set<std::string> loaded;
  for (const auto& entry : fs::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".ogg") continue;
    std::string error;
    auto clip = AudioClip::Load(entry.path().string(), &error);
    // Asserts rather than expects, as the next lines dereference the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels, 1) << clip->name;
    EXPECT_EQ(clip->sampleRate, 22050) << clip->name;
    EXPECT_GE(clip->lengthSeconds(), 0.099) << clip->name;
    EXPECT_LE(clip->lengthSeconds(), 1.21) << clip->name;
    loaded.insert(clip->name);
  }
  EXPECT_EQ(loaded, expected);
}

TEST(AudioClip, LoadsSixteenBitWav) {
  // Holds both ends of the 16-bit range, and eight values so that stereo gives four frames.
  std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768, 7, 8, 9};
  auto path = WriteTemp("stereo.wav", Wav(2, 11025, samples));
  std::string error;
  auto clip = AudioClip::Load(path.string(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "stereo");
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 11025);
  EXPECT_EQ(clip->samples, samples);
  // Length counts frames, not samples: 8 interleaved values over 2 channels are 4 frames.
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 4.0 / 11025);
}

struct BadFile {
  // The part before the dot also becomes the test's name, so it must be unique among the cases.
  const char* name;
  std::string bytes;
};
class BrokenClip : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenClip, GivesNoClipAndNamesTheFile) {
  auto path = WriteTemp(GetParam().name, GetParam().bytes);
  // Deferring must not put off the error: a broken file is refused by Load itself, not later by
  // Realise.
  for (bool deferred : {false, true}) {
    // Fresh for each pass, so the second cannot succeed on the first one's message.
    std::string error;
    EXPECT_EQ(AudioClip::Load(path.string(), &error, deferred), nullptr) << deferred;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
}

// A host with a screen decodes behind its first screen: the clip is checked at once, holds no
// samples until realised (at the latest by its first play), then the same as decoded at once.
TEST(AudioClip, DeferredDecodingGivesTheSameSound) {
  const std::string path = (kSounds / "ball_hit.ogg").string();
  auto now = AudioClip::Load(path);
  auto later = AudioClip::Load(path, nullptr, true);
  ASSERT_TRUE(now && later);
  EXPECT_EQ(later->name, "ball_hit");
  EXPECT_FALSE(later->decoded());
  EXPECT_TRUE(later->samples.empty());
  // True only for the call that decodes; the repeat below returns false.
  EXPECT_TRUE(later->Realise());
  EXPECT_FALSE(later->Realise()) << "once";
  EXPECT_EQ(later->samples, now->samples);
  EXPECT_EQ(later->sampleRate, now->sampleRate);
  EXPECT_EQ(later->channels, now->channels);
}

// cut_header.wav ends inside the size field of "fmt ": 12 bytes of RIFF header, 12 of LIST, 4 of
// chunk name, then 2 of the size's 4.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClip,
    ::testing::Values(BadFile{"empty.ogg", ""}, BadFile{"text.ogg", "this is not a sound at all"},
                      BadFile{"garbage.ogg", "OggS" + std::string(3000, '\x5a')},
                      BadFile{"truncated.ogg", ReadAll(kSounds / "ball_hit.ogg").substr(0, 300)},
                      BadFile{"eight_bit.wav", Wav(1, 22050, {1, 2, 3}, 8)},
                      BadFile{"no_samples.wav", Wav(1, 22050, {})},
                      BadFile{"five_channels.wav", Wav(5, 22050, {1, 2, 3, 4, 5})},
                      BadFile{"cut_header.wav", Wav(1, 22050, {1, 2, 3}).substr(0, 30)}),
    [](const auto& info) {
      // GoogleTest allows no dot in a parameter's name, so "empty.ogg" becomes "empty".
      std::string n = info.param.name;
      return n.substr(0, n.find('.'));
    });

TEST(AudioClip, MissingFileGivesNoClipAndNamesIt) {
  std::string error;
  EXPECT_EQ(AudioClip::Load("/nonexistent/sounds/ghost.ogg", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/sounds/ghost.ogg"), std::string::npos) << error;
  // Only the result is checked, since `error` was already filled by the call above.
  EXPECT_EQ(AudioClip::Load(kSounds.string(), &error), nullptr);  // a folder
}
