#pragma once
// The one GL header: OpenGL ES 3.0 on the desktop (Mesa, ANGLE) and WebGL2 through Emscripten
// share it, so the renderer has a single code path.
#include <GLES3/gl3.h>
