#include "platform/services/ad_network.h"

namespace hf {

// No ad network is configured for the desktop game.
std::unique_ptr<AdNetwork> MakeHostAdNetwork() { return nullptr; }

}  // namespace hf
