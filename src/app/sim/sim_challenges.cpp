// SessionDriver: challenge sessions: the way to the challenge before each run, the end of a
// challenge run (back on the challenge screen), its report fields and trace lines.
#include "app/sim/session_driver.h"
#include "challenges/challenges_controller.h"
#include "gameplay/game_controller.h"
#include "ui/ui_controller.h"

namespace hf::app {

// Each turn steps the route first and runs Frame() after it, so input the route sends through
// Apply() is in place before the frame that should see it. On Started it returns without another
// Frame(), which leaves the next frame to the caller. A session stopped on the way also gives
// false, but prints no line.
bool SessionDriver::StartChallengeRun() {
  ChallengeRoute route(o_.challenge, [this](const InputEvent& e) { Apply(e); });
  while (!stopped_) {
    switch (route.Step(app_)) {
      case ChallengeRoute::Status::Started:
        return true;
      case ChallengeRoute::Status::Lost:
        std::fprintf(stderr, "challenge %d: the way to it is blocked on the '%s' screen\n",
                     o_.challenge, app_.ScreenName().c_str());
        return false;
      case ChallengeRoute::Status::Walking:
        break;
    }
    Frame();
  }
  return false;
}

// Needs route_ to be set. Walking keeps the route for the next frame; Started and Lost both drop
// it, so a blocked way is reported once and the session goes on without a route.
void SessionDriver::StepRoute() {
  switch (route_->Step(app_)) {
    case ChallengeRoute::Status::Walking:
      return;
    case ChallengeRoute::Status::Lost:
      std::fprintf(stderr, "challenge %d: the way to it is blocked on the '%s' screen\n",
                   o_.challenge, app_.ScreenName().c_str());
      break;
    case ChallengeRoute::Status::Started:
      break;
  }
  route_.reset();
}

// A negative gameoverFrame means the run is still in play. The screen is checked as well because
// the game over frame can be set before an end screen shows.
bool SessionDriver::RunEnded() const {
  const GameController* g = GameController::instance;
  if (!g || g->stats().gameoverFrame < 0) return false;
  const std::string screen = app_.ScreenName();
  return screen == "gameover" || screen == "challenges" || screen == "info";
}

// Leaves the report untouched outside challenge mode, so a default run keeps challenge 0 and
// completed -1.
void SessionDriver::NoteChallenge(RunReport& r) const {
  const GameController* g = GameController::instance;
  if (!g || g->gameMode != GameMode::CHALLENGE) return;
  r.challenge = g->challengeNumber();
  r.completed = g->challengeCompleted() ? 1 : 0;
}

void SessionDriver::OnChallengeStart(int64_t frame, int number) {
  if (o_.trace) std::fprintf(out_, "%lld challenge-start %d\n", (long long)frame, number);
}
void SessionDriver::OnChallengeComplete(int64_t frame, int number) {
  if (o_.trace) std::fprintf(out_, "%lld challenge-complete %d\n", (long long)frame, number);
}
void SessionDriver::OnChallengeFail(int64_t frame, int number) {
  if (o_.trace) std::fprintf(out_, "%lld challenge-fail %d\n", (long long)frame, number);
}
void SessionDriver::OnClock(int64_t frame, const char* display) {
  if (o_.trace) std::fprintf(out_, "%lld clock %s\n", (long long)frame, display);
}

}  // namespace hf::app
