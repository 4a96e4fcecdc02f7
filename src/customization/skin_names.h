#pragma once
// The name a player reads for a skin, made from its id: "NetRed" is the "red net",
// "BallBubblegum" the "bubblegum ball", "NoNet" "no net", a default "Ball" the "ball".
#include <string>

namespace hf {

std::string SkinDisplayName(const std::string& id);

}  // namespace hf
