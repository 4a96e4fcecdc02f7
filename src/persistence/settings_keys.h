#pragma once
// Every key the game keeps in the settings store, in one table with its kind, so a reader and
// a writer can never drift apart by a letter and the stores know how to treat each one. A new
// key is one constant and one row. Families named by a number or an id (challenge completions,
// skin unlocks, timers) are rows of their own with the prefix they share.
#include <string>
#include <string_view>

namespace hf::keys {

// How a key's value behaves in the stores.
enum class Kind {
  Integer,    // an integer that may go up and down (a switch)
  GrowsOnly,  // an integer that never goes down (a best)
  Flag,       // stored as 1 it stays 1; any other value may still become 1 (an unlock)
  Text,       // any text (an id, a list, a time)
  Presence,   // only whether it is there counts
};

inline constexpr char kBestScore[] = "bestScore";    // the best score of a default run, 0
inline constexpr char kBestStreak[] = "bestStreak";  // the most perfects in a row, 0
inline constexpr char kBestScores[] = "bestScores";  // "SCORE@UNIXSECONDS;..." newest first
inline constexpr char kSound[] = "sound";            // 1: sounds on
inline constexpr char kVibration[] = "vibration";    // 1: haptics on
inline constexpr char kBall[] = "ball";              // id of the selected ball
inline constexpr char kHoop[] = "hoop";              // id of the selected hoop
inline constexpr char kNet[] = "net";                // id of the selected net
inline constexpr char kPrizeStep[] = "prizeStep";    // the next recharge time of the machine
inline constexpr char kGameOptionFlags[] = "GameOptionFlags";  // bit set; presence matters
inline constexpr char kGDPRConfirmed[] = "GDPRConfirmed";      // consent given
// 1: interstitials may show (nothing of the game writes it); the publisher's ads knob shares
// the key with its text ("always", "after:30"), so it is no integer to the stores.
inline constexpr char kAds[] = "ads";
inline constexpr char kTipsShown[] = "tipsShown";  // bit set: first-minute tips seen, 0
// The game server: its address, and what waits for it (src/online).
inline constexpr char kServer[] = "server";          // string: the server's address; none: offline
inline constexpr char kOnlineRuns[] = "onlineRuns";  // string: runs waiting for it
inline constexpr char kOnlineRejected[] = "onlineRejected";  // string: refusals not yet shown
inline constexpr char kOnlineEvents[] = "onlineEvents";      // string: events not yet sent
inline constexpr char kOnlinePlayer[] = "onlinePlayer";      // string: the player, token included
inline constexpr char kOnlineNamePage[] = "onlineNamePage";  // int, 1: name page due once
// Families: the prefix, then a number or the id.
inline constexpr char kChallengePrefix[] = "challenge";  // "challenge12": 1 once completed
inline constexpr char kChallengeUnlockedPrefix[] = "challenge_unlocked_";  // 1 at every launch

struct KeyRow {
  const char* key;
  Kind kind;
  bool numbered = false;  // a family: the key, then digits
};

inline constexpr KeyRow kTable[] = {
    {kBestScore, Kind::GrowsOnly},
    {kBestStreak, Kind::GrowsOnly},
    {kBestScores, Kind::Text},
    {kSound, Kind::Integer},
    {kVibration, Kind::Integer},
    {kBall, Kind::Text},
    {kHoop, Kind::Text},
    {kNet, Kind::Text},
    {kPrizeStep, Kind::Integer},
    {kGameOptionFlags, Kind::Integer},
    {kGDPRConfirmed, Kind::Presence},
    {kAds, Kind::Text},
    {kTipsShown, Kind::GrowsOnly},  // bits are only ever gained
    {kServer, Kind::Text},
    {kOnlineRuns, Kind::Text},
    {kOnlineRejected, Kind::Text},
    {kOnlineEvents, Kind::Text},
    {kOnlinePlayer, Kind::Text},
    {kOnlineNamePage, Kind::Integer},
    {kChallengePrefix, Kind::Flag, true},
    {kChallengeUnlockedPrefix, Kind::Flag, true},
};
// Not in the table because their names come from the scene wiring: each skin id (a Flag: 1
// once unlocked) and each timer id (Text: the stored end of its countdown).

// The row of `key`, or none for a key of the scene wiring or a stranger.
const KeyRow* Find(std::string_view key);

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
inline std::string ChallengeKey(int number) { return kChallengePrefix + std::to_string(number); }

}  // namespace hf::keys
