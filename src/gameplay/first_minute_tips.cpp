/*
 * Decides which tip is on screen and remembers in a bit mask which ones have been used. The run's
 * reports go through Offer, which shows a tip at once, queues it behind the current one or drops
 * it; Update counts down the display time and brings up the next in line. A tip's bit is set when
 * it shows, not when it is queued.
 */
#include "gameplay/first_minute_tips.h"

#include "persistence/settings_keys.h"
#include "platform/core/engine.h"
#include "platform/core/node.h"
#include "platform/core/wiring.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/widgets.h"

namespace hf {

namespace {
constexpr float kPopSeconds = 0.3f;
}

const char* FirstMinuteTips::TextOf(Tip tip) {
  switch (tip) {
    case MOVE:
      return "HOLD AND SLIDE";
    case FREE_MISS:
      return "That one was free!\nFrom your first point on, a miss ends the run";
    case PERFECT:
      return "PERFECT! Clean through, the rim untouched";
    case COMBO:
      return "Perfects in a row build up to FIRE";
  }
  return "";
}

void FirstMinuteTips::Awake() { shown_ = GetSettings().GetInt(keys::kTipsShown, 0); }

void FirstMinuteTips::CheckWiring(WiringReport& report) const {
  report.Require("FirstMinuteTips.tipText", tipText);
}

void FirstMinuteTips::FreeMiss() { Offer(FREE_MISS); }

void FirstMinuteTips::Caught(bool perfect, int streak) {
  if (!Shown(MOVE)) {  // the hint did its work: it is not shown again
    shown_ |= MOVE;
    GetSettings().SetIntLater(keys::kTipsShown, shown_);
  }
  // Offered before COMBO, so when one catch brings both, PERFECT shows first and COMBO waits.
  if (perfect) Offer(PERFECT);
  if (streak >= 2) Offer(COMBO);
}

void FirstMinuteTips::RunOver() {
  waitingCount_ = 0;
  Hide();
}

void FirstMinuteTips::Offer(Tip tip) {
  if (Shown(tip) || showing_ == tip) return;
  if (showing_) {
    // No tip is queued twice, so the four slots are enough for the four tips.
    for (int i = 0; i < waitingCount_; ++i)
      if (waiting_[size_t(i)] == tip) return;
    if (waitingCount_ < int(waiting_.size())) waiting_[size_t(waitingCount_++)] = tip;
    return;
  }
  Show(tip);
}

void FirstMinuteTips::Show(Tip tip) {
  // Leaves before the bit is set, so a tip with no text to show on is not used up.
  if (!tipText || !tipText->node()) return;
  // Kept as it shows (saved with the run's next save, never mid-play): one cut short by the
  // end of a run does not come back; one that only waited does, at its next moment.
  shown_ |= tip;
  GetSettings().SetIntLater(keys::kTipsShown, shown_);
  showing_ = tip;
  left_ = kShowSeconds;
  tipText->SetText(TextOf(tip));
  Node* n = tipText->node();
  n->SetActive(true);
  Engine& e = Engine::Get();
  // A pop still running on this node would go on writing its scale over the new start value.
  e.tweens.Kill(n);
  n->SetLocalScale(Vec3(0.01f, 0.01f, 1));
  e.tweens.Scale(n, Vec3(1), kPopSeconds).SetEase(Ease::OutBack);
}

void FirstMinuteTips::Hide() {
  showing_ = 0;
  if (tipText && tipText->node()) {
    Engine::Get().tweens.Kill(tipText->node());
    tipText->node()->SetActive(false);
  }
}

void FirstMinuteTips::Update() {
  if (!showing_) return;
  left_ -= Engine::Get().time.deltaTime;
  if (left_ > 0) return;
  Hide();
  if (waitingCount_ == 0) return;
  Tip next = Tip(waiting_[0]);
  // Moves the rest up one place, so tips come out in the order they were offered. Hide has already
  // cleared showing_, and the queue is shortened before the next tip shows.
  for (int i = 1; i < waitingCount_; ++i) waiting_[size_t(i - 1)] = waiting_[size_t(i)];
  --waitingCount_;
  Show(next);
}

}  // namespace hf
