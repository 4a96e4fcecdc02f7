// The keyboard and game pad lines of an input script.
#include "app/sim/input_script.h"
#include "app/sim/line_words.h"
#include "platform/core/input.h"

namespace hf::app {

namespace {

// Case counts: 'Down' is refused, and *down keeps its value on failure.
bool UpOrDown(std::string_view word, bool* down) {
  if (word != "down" && word != "up") return false;
  *down = word == "down";
  return true;
}

// Accepts the ends, -1 and 1; ParseWhole has already refused empty words, infinities, NaN and
// trailing text.
bool Axis(std::string_view word, float* out) {
  float v = 0;
  if (!ParseWhole(word, &v) || v < -1 || v > 1) return false;
  *out = v;
  return true;
}

}  // namespace

// Needs at least one word, and takes a first word other than 'key' as 'pad', since
// ParseInputScript sends no other lines here. The word count is tested first in each condition so
// that the words exist when read. On failure *c may be partly filled, and the caller drops it.
bool ParseKeyCommand(const std::vector<std::string_view>& words, ScriptCommand* c,
                     std::string* why) {
  if (words[0] == "key") {
    Key key;
    if (words.size() != 3 || !KeyFromName(words[1], &key) || !UpOrDown(words[2], &c->down)) {
      *why =
          "'key' needs a key (Left Right Up Down A D Space Enter Escape Backspace P Tab M F11 F) "
          "and down or up";
      return false;
    }
    c->kind = ScriptCommand::Key;
    c->code = int(key);
    return true;
  }
  if (words.size() >= 2 && words[1] == "stick") {
    // Y may be left out: 'pad stick 0.5' gives x 0.5 and y 0.
    c->y = 0;
    if (words.size() < 3 || words.size() > 4 || !Axis(words[2], &c->x) ||
        (words.size() == 4 && !Axis(words[3], &c->y))) {
      *why = "'pad stick' needs X and an optional Y, each from -1 to 1";
      return false;
    }
    c->kind = ScriptCommand::PadStick;
    return true;
  }
  PadButton button;
  if (words.size() != 3 || !PadButtonFromName(words[1], &button) || !UpOrDown(words[2], &c->down)) {
    *why =
        "'pad' needs a button (A B X Y Back Start DpadLeft DpadRight DpadUp DpadDown) and down or "
        "up, or 'stick X [Y]'";
    return false;
  }
  c->kind = ScriptCommand::PadButton;
  c->code = int(button);
  return true;
}

}  // namespace hf::app
