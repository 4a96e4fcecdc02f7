// The browser's form of a setting, one typed text per entry: what decodes round-trips.
#include <cstdlib>

#include "platform/storage/settings_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  hf::SettingsValue value;
  if (!hf::DecodeTypedText(text, &value)) return 0;
  hf::SettingsValue back;
  if (!hf::DecodeTypedText(hf::EncodeTypedText(value), &back) || !(back == value)) std::abort();
  return 0;
}
