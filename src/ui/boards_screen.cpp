/*
 * Fills a fixed set of row widgets from an online::Leaderboards object that the first Open()
 * creates and later ones reload. Update() drives the loading and calls Fill() whenever the boards'
 * state differs from shownState_; setting that to -1 forces a refill. Fill() also records the run
 * behind each row in runs_, from which Watch() fetches a replay that Update() hands to onWatch.
 */
#include "ui/boards_screen.h"

#include "online/leaderboards.h"
#include "online/online_client.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/ui/widgets.h"
#include "services/custom_utils.h"
#include "ui/name_screen.h"
#include "ui/run_screens.h"
#include "ui/screen_effects.h"

namespace hf {

// The report name is built from the field itself, so panel is reported as BoardsScreen.panel.
#define HF_BOARDS_REQUIRE(report, field) (report).Require("BoardsScreen." #field, p_.field)

namespace {
constexpr const char* kPeriodNames[] = {"today", "this week", "all time"};
}

// Constructor and destructor are defined here because the header only declares Leaderboards, and
// unique_ptr needs the complete type to delete it.
BoardsScreen::BoardsScreen() = default;
BoardsScreen::~BoardsScreen() = default;

void BoardsScreen::CheckWiring(WiringReport& report) const {
  HF_BOARDS_REQUIRE(report, panel);
  HF_BOARDS_REQUIRE(report, status);
  HF_BOARDS_REQUIRE(report, mark);
  for (Node* tab : p_.tabs) report.Require("BoardsScreen.tabs", tab);
  for (const Row& r : p_.rows) {
    report.Require("BoardsScreen.rows.node", r.node);
    report.Require("BoardsScreen.rows.rank", r.rank);
    report.Require("BoardsScreen.rows.name", r.name);
    report.Require("BoardsScreen.rows.score", r.score);
    report.Require("BoardsScreen.rows.watch", r.watch);
  }
  report.Require("BoardsScreen.runScreens", runScreens);
  report.Require("BoardsScreen.names", names);
}

bool BoardsScreen::Open() {
  if (!client || !client->enabled()) return false;
  if (!boards_) boards_ = std::make_unique<online::Leaderboards>(client->http(), client->server());
  std::string said;
  for (const online::RejectedRun& r : client->runs().TakeRejected())
    said += "Your run of " + std::to_string(r.score) + " was refused: " + r.reason + "\n";
  // Replaced at each opening, so a refusal leads the status lines Fill() writes until the page is
  // opened again.
  notice_ = said;
  boards_->Load(client->player().run,
                client->player().exists() ? client->player().DisplayName() : "");
  CustomUtils::RemoveQuorvaleSquare();  // the publisher's square would stand over the rows
  shownState_ = -1;
  watching_ = false;
  SetShown(p_.panel, true);
  Fill();
  return true;
}

void BoardsScreen::OpenNamePage() {
  if (names) names->Open();
}

void BoardsScreen::Close() { SetShown(p_.panel, false); }

bool BoardsScreen::Shown() const { return p_.panel && p_.panel->activeInHierarchy(); }

void BoardsScreen::ShowPeriod(int period) {
  // Clamped because Fill() uses it as an index into the boards and kPeriodNames.
  period_ = std::clamp(period, 0, 2);
  shownState_ = -1;
  Fill();
}

void BoardsScreen::SetStatus(const std::string& text) {
  // Fill() comes here every frame during loading; text that has not changed is not set again.
  if (p_.status->text != text) p_.status->SetText(text);
}

void BoardsScreen::Watch(int row) {
  // runs_ is empty before the first Fill() and holds an empty string for unused rows, so a press
  // on either does nothing.
  if (!boards_ || row < 0 || row >= int(runs_.size()) || runs_[size_t(row)].empty()) return;
  boards_->FetchReplay(runs_[size_t(row)]);
  watching_ = true;
  SetStatus("Loading the run...");
}

void BoardsScreen::Update() {
  if (!boards_) return;
  boards_->Update();
  // watching_ stands for one request. Clearing it on the first state other than Loading hands the
  // replay over once, not every frame.
  if (watching_ && boards_->replayState() != online::Leaderboards::State::Loading) {
    watching_ = false;
    if (boards_->replayState() == online::Leaderboards::State::Ready) {
      if (onWatch) onWatch(boards_->replay());
      SetStatus(onWatch ? "" : "Watching runs is not in this build yet");
    } else {
      SetStatus("The run could not load: " + boards_->error());
    }
  }
  if (int(boards_->state()) != shownState_) Fill();
}

void BoardsScreen::Fill() {
  using State = online::Leaderboards::State;
  const State state = boards_ ? boards_->state() : State::Failed;
  shownState_ = int(state);
  // Emptied before the state is looked at, so while loading or after a failure Watch() cannot
  // fetch a run left from an earlier filling.
  runs_.assign(kRows, "");
  for (const Row& r : p_.rows) SetShown(r.node, false);
  SetShown(p_.mark, state == State::Ready);
  if (state == State::Loading) {
    SetStatus(notice_ + "Loading the boards... " + std::to_string(boards_->loaded()) + " of " +
              std::to_string(boards_->asked()));
    shownState_ = -1;  // the count moves on: filled again next frame
    return;
  }
  if (state == State::Failed) {
    // What failed, in words, and the player's own list in its place.
    std::string why = "The boards could not load: " + (boards_ ? boards_->error() : "") + ".";
    Close();
    runScreens->OpenBestScores(notice_ + why);
    return;
  }
  for (size_t i = 0; i < p_.tabs.size(); ++i)
    if (auto* img = p_.tabs[i]->GetComponent<Image>()) img->color.a = int(i) == period_ ? 1 : 0.45f;
  const online::Board& b = boards_->boards()[size_t(period_)];
  std::vector<const online::BoardRow*> rows;
  // The player's place below the top: the top five, then the player between its neighbours.
  // Otherwise the top alone fills every row.
  auto own = std::find_if(b.around.begin(), b.around.end(),
                          [](const online::BoardRow& r) { return r.own && r.rank > kTopShown; });
  bool ownInTop =
      std::any_of(b.top.begin(), b.top.begin() + long(std::min(b.top.size(), size_t(kTopShown))),
                  [](const online::BoardRow& r) { return r.own; });
  // With the player at rank 12, five top rows leave three for ranks 11, 12 and 13. With the player
  // at rank 3, or on no board, the top may use all eight.
  const bool apart = own != b.around.end() && !ownInTop;
  const size_t topCount = apart ? size_t(kTopShown) : size_t(kRows);
  for (size_t i = 0; i < b.top.size() && rows.size() < topCount; ++i) rows.push_back(&b.top[i]);
  if (apart) {
    // Neighbours already covered by the top are left out: for a player at rank 6 with neighbours 4
    // to 8, only 6, 7 and 8 remain.
    const int lastTop = rows.empty() ? 0 : rows.back()->rank;
    std::vector<const online::BoardRow*> below;
    for (const online::BoardRow& r : b.around)
      if (r.rank > lastTop) below.push_back(&r);
    const size_t room = size_t(kRows) - rows.size();
    size_t at = size_t(
        std::find_if(below.begin(), below.end(), [](const online::BoardRow* r) { return r->own; }) -
        below.begin());
    size_t first = at > 0 ? at - 1 : 0;  // one neighbour above when there is one
    // Near the end of the list the window slides up to stay full: with six rows, room for three
    // and the player last at index 5, first goes from 4 to 3 and rows 3 to 5 are shown. When
    // everything fits, it starts at 0.
    if (below.size() > room)
      first = std::min(first, below.size() - room);
    else
      first = 0;
    for (size_t i = first; i < below.size() && rows.size() < size_t(kRows); ++i)
      rows.push_back(below[i]);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& slot = p_.rows[i];
    SetShown(slot.node, true);
    slot.rank->SetText(std::to_string(rows[i]->rank));
    slot.name->SetText(rows[i]->name + (rows[i]->own ? "  (you)" : ""));
    slot.score->SetText(std::to_string(rows[i]->score));
    // Stored by slot, so the row number given to Watch() leads to the run shown there.
    runs_[i] = rows[i]->run;
  }
  SetStatus(notice_ + (rows.empty() ? std::string("No runs ") + kPeriodNames[period_] + " yet"
                                    : std::string("Best ") + kPeriodNames[period_]));
}

}  // namespace hf
