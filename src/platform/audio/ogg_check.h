#pragma once
// A look over an Ogg Vorbis file before the decoder sees it: every page's checksum, and the
// comment header's counts against its size (the decoder trusts both). A garbled file is
// refused here instead of misleading the decoder.
#include <cstddef>
#include <cstdint>
#include <string>

namespace hf {

// The length of the intact pages at the start of the file (a cut-off last page is left out),
// or 0 with the reason in `why` when a page or the comment header is broken.
size_t CheckOggVorbis(const uint8_t* data, size_t size, std::string* why);

}  // namespace hf
