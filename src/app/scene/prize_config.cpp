/*
 * Fills the prize machine's settings from the "prize" object and checks rules that a number's
 * range can't express. ReadPrizeConfig takes the sections in turn and hands each wheel to
 * ReadWheel, which gets its name lists through Strings. Readers for nested values report into the
 * same error as root, so root.ok() tells whether anything has failed so far. After an error the
 * config may be partly filled, so use it only while root.ok() holds.
 */
#include "app/scene/prize_config.h"

#include "app/scene/json_reader.h"

namespace hf::app {

namespace {

// A missing key gives an empty list without an error, while a key that holds no array fails in
// Array. Testing r.ok() on each turn ends the loop at the first bad element.
std::vector<std::string> Strings(JsonReader& r, const char* key) {
  std::vector<std::string> out;
  if (!r.Has(key)) return out;
  JsonReader a = r.Array(key);
  for (size_t i = 0; r.ok() && i < a.size(); ++i) out.push_back(a.StringAt(i));
  return out;
}

void ReadWheel(JsonReader w, PrizeWheelConfig* out) {
  out->icons = Strings(w, "icons");
  // Absent picture lists follow from the icons: "ball" rests as "ball" and spins as "ballFast". An
  // explicit empty list isn't replaced and fails the size check below.
  out->sprites = w.Has("sprites") ? Strings(w, "sprites") : out->icons;
  out->fastSprites = Strings(w, "fastSprites");
  if (!w.Has("fastSprites"))
    for (const std::string& icon : out->icons) out->fastSprites.push_back(icon + "Fast");
  if (!w.ok()) return;
  // The drum turns to result x (360 div N): the first three angles must show ball, hoop, net.
  static const char* const kKinds[3] = {"ball", "hoop", "net"};
  if (out->icons.size() < 3) {
    w.Fail(w.path() + ".icons", "a wheel needs at least 3 icons (ball, hoop, net)");
    return;
  }
  for (size_t k = 0; k < 3; ++k)
    if (out->icons[k] != kKinds[k]) {
      w.Fail(w.path() + ".icons", "the first three icons must be ball, hoop, net");
      return;
    }
  for (const std::string& icon : out->icons)
    if (icon != "ball" && icon != "hoop" && icon != "net") {
      w.Fail(w.path() + ".icons", "unknown icon '" + icon + "' (ball, hoop or net)");
      return;
    }
  // The wheel builder indexes both picture lists by icon number, so neither may be shorter. Extra
  // names are allowed but still checked below.
  if (out->sprites.size() < out->icons.size())
    w.Fail(w.path() + ".sprites", "needs one picture per icon");
  else if (out->fastSprites.size() < out->icons.size())
    w.Fail(w.path() + ".fastSprites", "needs one picture per icon");
  for (const auto* set : {&out->sprites, &out->fastSprites})
    for (const std::string& name : *set)
      if (w.ok() && !PrizeSpriteKnown(name))
        w.Fail(w.path() + (set == &out->sprites ? ".sprites" : ".fastSprites"),
               "unknown picture '" + name + "'");
}

}  // namespace

void ReadPrizeConfig(JsonReader& root, PrizeConfig* c) {
  JsonReader p = root.Object("prize");
  if (!root.ok()) return;
  JsonReader times = p.Array("reloadTimes");
  // The defaults 60, 360 and 3600 would otherwise stay in front of the file's times.
  c->reloadTimes.clear();
  for (size_t i = 0; root.ok() && i < times.size(); ++i) {
    // The wide range keeps the int conversion in bounds before the stricter test: 90.5 converts to
    // 90, no longer equals t, and is refused.
    float t = times.FloatAt(i, {-1e9, 1e9});
    c->reloadTimes.push_back(int(t));
    if (root.ok() && !(t >= 1 && t <= 1e8f && float(int(t)) == t))
      times.Fail(times.path() + "[" + std::to_string(i) + "]",
                 "a recharge time is a whole number of seconds above 0");
  }
  if (root.ok() && c->reloadTimes.empty())
    times.Fail(times.path(), "needs at least one recharge time");
  c->timerId = p.String("timerId", "prizeMachineTimer");
  if (root.ok() && c->timerId.empty()) p.Fail(p.path() + ".timerId", "the timer needs an id");

  JsonReader wheels = p.Array("wheels");
  if (root.ok() && wheels.size() != 3) wheels.Fail(wheels.path(), "expected 3 wheels");
  // Three blank wheels, or none after an error, so the loop below never reads from a bad array.
  c->wheels.assign(root.ok() ? 3 : 0, {});
  for (size_t i = 0; root.ok() && i < c->wheels.size(); ++i) ReadWheel(wheels.At(i), &c->wheels[i]);
  c->accelStartCurve = p.Curve("accelStartCurve", {0, 100}, {-10, 10}, {-1000, 1000});
  c->maxAccel = p.Float("maxAccel", 45, {0.01, 359});  // degrees per frame

  JsonReader lamps = p.Array("lamps");
  if (root.ok() && lamps.size() < 4) lamps.Fail(lamps.path(), "expected at least 4 lamps");
  for (size_t i = 0; root.ok() && i < lamps.size(); ++i) {
    JsonReader l = lamps.At(i);
    c->lamps.push_back({l.ColorValue("default"), l.ColorValue("highlighted")});
  }
  // Easings: evaluated from 0 to 1.
  c->launchCurve = p.Curve("launchCurve", {0, 1}, {-10, 10}, {-1000, 1000});
  c->squeezeCurve = p.Curve("squeezeCurve", {0, 1}, {-10, 10}, {-1000, 1000});
  JsonReader colors = p.Object("colors");
  c->cabinetColor = colors.ColorValue("cabinet");
  c->trimColor = colors.ColorValue("trim");
  c->drumColor = colors.ColorValue("drum");
  c->leverColor = colors.ColorValue("lever");
  c->windowColor = colors.ColorValue("window");
  c->position = p.Vector3("position", c->position, {-1000, 1000});

  JsonReader s = p.Object("sounds");
  c->failSound = s.String("fail");
  c->happySound = s.String("happy");
  c->jackpotSound = s.String("jackpot");
  c->preItemSound = s.String("preItem");
  c->startSound = s.String("start");
  c->leverSound = s.String("lever");
  c->unluckySound = s.String("unlucky");
  c->wheelSpinSound = s.String("wheelSpin");
}

}  // namespace hf::app
