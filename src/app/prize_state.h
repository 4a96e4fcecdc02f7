#pragma once
// The prize machine's part of the state object (state() and --json): the machine, its
// recharge timer and the skins it can still give.
#include <string>

namespace hf {
class UIController;
}

namespace hf::app {

// Appends ,"prize":{...},"skins":{...} to a JSON object under construction.
void AppendPrizeState(std::string& out, const UIController* ui);

}  // namespace hf::app
