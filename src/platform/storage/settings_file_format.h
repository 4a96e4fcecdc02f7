#pragma once
// The settings file: one JSON object, a member per key, whose value is a JSON integer within
// 32 bits or a JSON string. Anything else in a member is that key's damage, not the file's.
// The browser's form of a value, a typed text per localStorage entry, lives here too.
#include <string>
#include <vector>

#include "platform/storage/memory_settings_store.h"

namespace hf {

std::string EncodeSettingsFile(const MemorySettingsStore::Values& values);

// False when the text is not a JSON object at all (garbage, truncated, another type).
// Otherwise true, with the well-typed members in *values and the names of the others in
// *badKeys. A key given twice keeps its last value and is named once in *duplicateKeys.
bool DecodeSettingsFile(const std::string& text, MemorySettingsStore::Values* values,
                        std::vector<std::string>* badKeys,
                        std::vector<std::string>* duplicateKeys = nullptr);

// One localStorage entry: "i:<decimal int32>" or "s:<text>"; false for anything else.
bool DecodeTypedText(const std::string& text, SettingsValue* value);
std::string EncodeTypedText(const SettingsValue& value);

}  // namespace hf
