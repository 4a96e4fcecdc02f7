// The one translation unit that holds stb_vorbis's implementation (Debian ships the whole
// library as a header). The options must match the ones in audio_clip.cpp.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
