// The scene wiring: any text gives a scene or one error line, never a crash.
#include <cstdlib>

#include "app/scene/scene_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::app::SceneConfig config;
  std::string error;
  bool ok = hf::app::ParseSceneConfig(std::string(reinterpret_cast<const char*>(data), size),
                                      "scene.json", &config, &error);
  if (!ok && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
  return 0;
}
