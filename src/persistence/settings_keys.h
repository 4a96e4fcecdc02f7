#pragma once
// Every key the game keeps in the settings store, in one table, so a reader and a writer can
// never drift apart by a letter. Skin unlock marks are stored under the skin's id and timers
// under their own id; both come from the scene wiring.
#include <string>

namespace hf::keys {

inline constexpr char kBestScore[] = "bestScore";  // int, 0
inline constexpr char kSound[] = "sound";          // int, 1: sounds on
inline constexpr char kVibration[] = "vibration";  // int, 1: haptics on
inline constexpr char kBall[] = "ball";            // string: id of the selected ball
inline constexpr char kHoop[] = "hoop";            // string: id of the selected hoop
inline constexpr char kNet[] = "net";              // string: id of the selected net
inline constexpr char kPrizeStep[] = "prizeStep";  // int: next recharge time of the machine
inline constexpr char kGameOptionFlags[] = "GameOptionFlags";  // int bit set; presence matters
inline constexpr char kGDPRConfirmed[] = "GDPRConfirmed";      // presence only
inline constexpr char kAds[] = "ads";  // int, 1: interstitials may show; nothing writes it
inline constexpr char kTipsShown[] = "tipsShown";  // int bit set: first-minute tips seen, 0

// The skins every player owns, unlocked again at every launch.
inline constexpr char kDefaultBall[] = "Ball";
inline constexpr char kDefaultHoop[] = "Hoop";
inline constexpr char kDefaultNet[] = "Net";
inline constexpr char kNoNet[] = "NoNet";
inline constexpr int kDefaultSkinCount = 4;

// Written 1 at every launch; nothing reads them.
inline constexpr const char* kChallengesUnlockedAtStart[] = {
    "challenge_unlocked_1", "challenge_unlocked_2", "challenge_unlocked_3"};

// Completion flag of challenge `number` (counted from 1): "challenge12".
inline std::string ChallengeKey(int number) { return "challenge" + std::to_string(number); }

}  // namespace hf::keys
