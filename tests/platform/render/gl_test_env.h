#pragma once
// A window with a GL context for the renderer's tests, or a skip when there is no display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/window/window.h"

namespace hf::test {

inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// A display shared with other programs can be briefly unavailable: try a few times.
inline bool CreateTestWindow(Window& w, std::string* error) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (w.Create(WindowOptions{}, error)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return false;
}

#define HF_REQUIRE_DISPLAY()                                                          \
  do {                                                                                \
    if (!::hf::test::HasDisplay()) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)"; \
  } while (0)

}  // namespace hf::test
