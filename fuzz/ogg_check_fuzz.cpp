// The look over an Ogg Vorbis file: a length within the file, or 0 with a reason.
#include <cstdlib>

#include "platform/audio/ogg_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  size_t intact = hf::CheckOggVorbis(data, size, &why);
  if (intact > size || (intact == 0 && why.empty())) std::abort();
  return 0;
}
