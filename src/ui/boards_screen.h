#pragma once
// BoardsScreen: the global leaderboards over the game-over screen, opened by its leaderboard
// button when a game server is configured: today, this week and all time, the top of each and
// the rows around the player's own place, each row with the name, the score and a watch
// button (watch1, watch2, ...), and the mark that every score there was replayed by the
// server. While the boards load it shows how far it got; when they cannot load it says what
// failed and hands over to the player's own list of best scores. A run of the player's that
// the server refused is said once, with the server's reason.
//
// Scene wiring: the parts below, checked at assembly. Partners: runScreens (the own list);
// client and onWatch are optional (no server: the own list at once; no watch view: the run's
// replay is fetched and goes nowhere).
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

namespace hf {

class NameScreen;
class Node;
class RunScreens;
class Text;
namespace online {
class Leaderboards;
class OnlineClient;
}  // namespace online

class BoardsScreen : public Behaviour {
 public:
  HF_COMPONENT_NEVER_CLONED(BoardsScreen)
  // As many rows as fit a fingertip tall on the shortest page; the top of the board, then the
  // player's own place between its neighbours when it is below the top.
  static constexpr int kRows = 8;
  static constexpr int kTopShown = 5;

  struct Row {
    Node* node = nullptr;
    Text* rank = nullptr;
    Text* name = nullptr;  // "Hoop Star", "(you)" after the player's own
    Text* score = nullptr;
    Node* watch = nullptr;  // the button "watchN"
  };
  struct Parts {
    Node* panel = nullptr;  // this behaviour's node: shown while the page is open
    Text* status = nullptr;
    Text* mark = nullptr;         // every score replayed by the server
    std::array<Node*, 3> tabs{};  // today, this week, all time
    std::array<Row, kRows> rows{};
  };

  online::OnlineClient* client = nullptr;
  RunScreens* runScreens = nullptr;
  std::function<void(const std::string& replay)> onWatch;
  NameScreen* names = nullptr;  // the name page, from the page's name button

  BoardsScreen();
  ~BoardsScreen() override;
  void Wire(const Parts& parts) { p_ = parts; }
  const Parts& parts() const { return p_; }
  void CheckWiring(WiringReport& report) const override;

  // Opens the page and loads the boards; false without a server (the caller shows the own list).
  bool Open();
  void Close();
  bool Shown() const;
  void ShowPeriod(int period);  // 0 today, 1 this week, 2 all time
  void Watch(int row);          // counted from 0
  void OpenNamePage();
  // A line in the status place (the host's word on a run it could not play).
  void Say(const std::string& text) { SetStatus(text); }
  void Update() override;

 private:
  void Fill();
  void SetStatus(const std::string& text);
  Parts p_;
  std::unique_ptr<online::Leaderboards> boards_;
  int period_ = 2;
  int shownState_ = -1;            // the boards' state the rows were filled for
  std::vector<std::string> runs_;  // each row's run
  std::string notice_;             // a refusal, said once
  bool watching_ = false;
};

}  // namespace hf
