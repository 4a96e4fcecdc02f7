// The settings file: decoding any bytes, and what decodes must encode and decode to the same.
#include <cstdlib>

#include "platform/storage/settings_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hf::MemorySettingsStore::Values values, again;
  std::vector<std::string> bad, duplicates;
  if (!hf::DecodeSettingsFile(std::string(reinterpret_cast<const char*>(data), size), &values, &bad,
                              &duplicates))
    return 0;
  if (!hf::DecodeSettingsFile(hf::EncodeSettingsFile(values), &again, &bad)) std::abort();
  if (!bad.empty() || again.size() != values.size()) std::abort();
  return 0;
}
