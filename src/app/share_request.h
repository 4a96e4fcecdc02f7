#pragma once
// ShareRequest: what the game-over screen's share button asks of the host, which shares the
// last run's replay as it can (the web: the share sheet or the clipboard; the desktop: the
// saved file) and says what it did in the note under the button.
namespace hf {
class Text;
}

namespace hf::app {

struct ShareRequest {
  bool pending = false;  // pressed since the host last looked
  Text* note = nullptr;  // the line that tells the player what happened
};

}  // namespace hf::app
