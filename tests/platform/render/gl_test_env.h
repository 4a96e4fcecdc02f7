#pragma once
// A window with a GL context for the renderer's tests, or a skip when there is no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/window.h"

// Mesa and X keep some allocations for the life of the process; they are not ours.
extern "C" inline const char* __lsan_default_suppressions() {
  return "leak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libgallium\nleak:_dri.so\nleak:libLLVM\nleak:libX11\n"
         "leak:libxcb\nleak:libglfw\nleak:libdrm\nleak:libglapi\nleak:libdbus\n";
}

namespace hf::test {

inline bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

#define HF_REQUIRE_DISPLAY()                                                  \
  do {                                                                        \
    if (!::hf::test::HasDisplay()) GTEST_SKIP() << "no DISPLAY (run under xvfb-run)"; \
  } while (0)

}  // namespace hf::test
