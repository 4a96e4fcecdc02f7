#pragma once
// Leaderboards: the global boards as the boards page shows them, fetched in the background:
// today, this week and all time, the top of each and the rows around the player's own best
// run, and a board row's replay for watching. Every score on them was replayed by the
// server. A failure is said in words ("the server did not answer"), never a crash; a garbled
// answer is a failure like any other.
//
// Routes: GET /api/leaderboard?period=day|week|all&limit=N[&around=RUN], GET /api/runs/ID/replay.
#include <array>
#include <string>
#include <vector>

#include "platform/services/http.h"

namespace hf::online {

struct BoardRow {
  int rank = 0;
  std::string name;
  int score = 0;
  std::string run;   // the run's id: its replay can be watched
  bool own = false;  // the player's own run
};

struct Board {
  std::string period;            // "day", "week", "all"
  std::vector<BoardRow> top;     // the best kTop
  std::vector<BoardRow> around;  // the player's place and its neighbours; empty without one
};

// Reads a leaderboard answer: false (rows untouched) for anything but an array of rows.
bool ParseBoardRows(const std::string& body, const std::string& ownRun,
                    std::vector<BoardRow>* rows);

class Leaderboards {
 public:
  static constexpr int kTop = 10;
  static constexpr int kAround = 5;
  static constexpr double kTimeout = 10;
  enum class State { Idle, Loading, Ready, Failed };

  // `server` as OnlineClient has it; `http` outlives the boards.
  Leaderboards(Http& http, std::string server);
  ~Leaderboards();
  Leaderboards(const Leaderboards&) = delete;
  Leaderboards& operator=(const Leaderboards&) = delete;

  // Fetches all three boards again; `ownRun`: the player's verified run, or empty, and
  // `ownName` the name the boards show for the player.
  void Load(const std::string& ownRun, const std::string& ownName = "");
  // Takes what came; once a frame while the page shows.
  void Update();
  State state() const { return state_; }
  // Answers that came of those asked for, for the progress shown while loading.
  int loaded() const { return loaded_; }
  int asked() const { return asked_; }
  const std::string& error() const { return error_; }
  const std::array<Board, 3>& boards() const { return boards_; }

  // A row's replay, for the watch view.
  void FetchReplay(const std::string& run);
  State replayState() const { return replayState_; }
  const std::string& replay() const { return replay_; }

 private:
  struct Pending {
    Http::RequestId id = 0;
    size_t board = 0;
    bool around = false;
  };
  void Fail(std::string why);

  Http& http_;
  std::string server_, ownRun_, ownName_;
  std::array<Board, 3> boards_;
  std::vector<Pending> pending_;
  State state_ = State::Idle;
  int loaded_ = 0, asked_ = 0;
  std::string error_;
  Http::RequestId replayRequest_ = 0;
  State replayState_ = State::Idle;
  std::string replay_;
};

// "the server did not answer", "the server is busy", "the server answered HTTP 500": what
// failed, for the page.
std::string HttpFailureText(const HttpResponse& r);

}  // namespace hf::online
