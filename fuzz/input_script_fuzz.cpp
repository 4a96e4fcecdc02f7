// The --script input: any text gives commands or one error naming its line.
#include <cstdlib>

#include "app/sim/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<hf::app::ScriptCommand> commands;
  std::string error;
  if (!hf::app::ParseInputScript(std::string(reinterpret_cast<const char*>(data), size), "s.txt",
                                 &commands, &error) &&
      error.rfind("s.txt:", 0) != 0)
    std::abort();
  return 0;
}
