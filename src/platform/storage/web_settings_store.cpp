#ifdef __EMSCRIPTEN__
#include "platform/storage/web_settings_store.h"

#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/storage/settings_file_format.h"

namespace hf {

namespace {

// Every "hoopfall." entry as one JSON object of raw strings, prefix removed; its UTF-8 size
// first, so C++ owns the buffer.
EM_JS(int, hf_ls_dump_size, (), {
  var out = {};
  try {
    for (var i = 0; i < window.localStorage.length; i++) {
      var k = window.localStorage.key(i);
      // The 9 is the prefix's length, so "hoopfall.best" becomes "best"; a change to kPrefix has
      // to be matched in these scripts.
      if (k && k.indexOf("hoopfall.") == 0) out[k.substring(9)] = window.localStorage.getItem(k);
    }
  } catch (e) {
    // Access to localStorage can throw; a half-read dump is discarded, and the store starts empty.
    out = {};
  }
  Module.hfSettingsDump = JSON.stringify(out);
  return lengthBytesUTF8(Module.hfSettingsDump) + 1;
});

EM_JS(void, hf_ls_dump_copy, (char* buf, int size), {
  stringToUTF8(Module.hfSettingsDump || "{}", buf, size);
  delete Module.hfSettingsDump;
});

EM_JS(int, hf_ls_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem("hoopfall." + UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

// One raw entry's UTF-8 size, 0 when there is none; hf_ls_dump_copy then copies it.
EM_JS(int, hf_ls_get_size, (const char* key), {
  var v = null;
  try {
    // A read that throws leaves v null and counts as no entry, while an empty entry still gives 1
    // for its closing NUL.
    v = window.localStorage.getItem("hoopfall." + UTF8ToString(key));
  } catch (e) {
  }
  if (v == null) return 0;
  Module.hfSettingsDump = v;
  return lengthBytesUTF8(v) + 1;
});

// Notes the keys of the storage events of the game's entries: another tab on this origin
// changed them ("*": it cleared the store).
EM_JS(void, hf_ls_listen, (), {
  if (Module.hfStorageListening) return;
  Module.hfStorageListening = true;
  Module.hfStorageChanged = [];
  try {
    window.addEventListener(
        "storage", function(e) {
          if (e.key == null)
            Module.hfStorageChanged.push("*");
          else if (e.key.indexOf("hoopfall.") == 0)
            Module.hfStorageChanged.push(e.key.substring(9));
        });
  } catch (e) {
  }
});

// The changed keys joined by newlines (size first, as the dump), and forgotten.
EM_JS(int, hf_ls_changed_size, (), {
  if (!Module.hfStorageChanged || Module.hfStorageChanged.length == 0) return 0;
  Module.hfSettingsDump = Module.hfStorageChanged.join("\n");
  Module.hfStorageChanged = [];
  return lengthBytesUTF8(Module.hfSettingsDump) + 1;
});

}  // namespace

WebSettingsStore::WebSettingsStore(const SettingsRules* rules) : rules_(rules) {
  hf_ls_listen();
  int size = hf_ls_dump_size();
  std::string text(size_t(size > 0 ? size : 1), '\0');
  hf_ls_dump_copy(text.data(), int(text.size()));
  text.resize(std::strlen(text.c_str()));
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return;
  for (const auto& [key, raw] : doc.items()) {
    SettingsValue value;
    if (raw.is_string() && Decode(raw.get<std::string>(), &value) &&
        std::holds_alternative<std::string>(value) && rules_ && rules_->IsInteger(key)) {
      // Kept aside, so the next write of the key does not erase what was there.
      const std::string aside = key + ".corrupt";
      hf_ls_set(aside.c_str(), raw.get<std::string>().c_str());
      HF_ERROR(
          "settings: localStorage entry %s%s holds text, not a number; copied it to %s%s and "
          "started without it",
          kPrefix, key.c_str(), kPrefix, aside.c_str());
    } else if (raw.is_string() && Decode(raw.get<std::string>(), &value)) {
      values_.Set(key, std::move(value));
    } else {
      HF_ERROR("settings: localStorage entry %s%s is not a setting; left as it is", kPrefix,
               key.c_str());
    }
  }
}

bool WebSettingsStore::Decode(const std::string& text, SettingsValue* value) {
  return DecodeTypedText(text, value);
}

std::string WebSettingsStore::Encode(const SettingsValue& value) { return EncodeTypedText(value); }

int32_t WebSettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  return values_.GetInt(key, defaultValue);
}

std::string WebSettingsStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  return values_.GetString(key, defaultValue);
}

bool WebSettingsStore::HasKey(const std::string& key) const { return values_.HasKey(key); }

void WebSettingsStore::SetInt(const std::string& key, int32_t value) { Write(key, value, false); }

void WebSettingsStore::SetString(const std::string& key, const std::string& value) {
  Write(key, value, false);
}

void WebSettingsStore::SetIntLater(const std::string& key, int32_t value) {
  Write(key, value, true);
}

void WebSettingsStore::EndBatch() {
  // A batch saves only when it wrote: what SetIntLater holds waits for its own moment.
  if (batchDepth_ > 0 && --batchDepth_ == 0 && batchWrote_) Flush();
  if (batchDepth_ == 0) batchWrote_ = false;
}

void WebSettingsStore::Write(const std::string& key, SettingsValue value, bool later) {
  values_.Set(key, std::move(value));
  pending_.insert(key);
  if (later) return;
  batchWrote_ |= batchDepth_ > 0;
  if (batchDepth_ == 0) Flush();
}

void WebSettingsStore::Flush() {
  if (batchDepth_ > 0 || pending_.empty()) return;
  std::string refused;
  for (const std::string& key : pending_)
    if (!Store(key) && refused.empty()) refused = key;
  pending_.clear();
  if (refused.empty()) {
    saveFailing_ = false;
    return;
  }
  // Said once until a save succeeds again: a full quota refuses every write.
  if (!saveFailing_)
    HF_ERROR(
        "settings: the browser refused to save %s%s; progress is kept in memory and saved "
        "with the next write it accepts",
        kPrefix, refused.c_str());
  saveFailing_ = true;
}

bool WebSettingsStore::ReadEntry(const std::string& key, SettingsValue* value) const {
  int size = hf_ls_get_size(key.c_str());
  if (size <= 0) return false;
  std::string raw(size_t(size), '\0');
  hf_ls_dump_copy(raw.data(), size);
  raw.resize(std::strlen(raw.c_str()));
  return Decode(raw, value);
}

bool WebSettingsStore::Reread(const std::string& key) {
  if (pending_.count(key)) return false;  // this tab's own write, not yet out
  SettingsValue stored;
  if (!ReadEntry(key, &stored) || values_.Holds(key, stored)) return false;
  values_.Set(key, std::move(stored));
  return true;
}

bool WebSettingsStore::SyncOutsideChanges() {
  int size = hf_ls_changed_size();
  if (size <= 0) return false;
  std::string keys(size_t(size), '\0');
  hf_ls_dump_copy(keys.data(), size);
  keys.resize(std::strlen(keys.c_str()));
  bool changed = false;
  for (size_t at = 0; at <= keys.size();) {
    size_t end = std::min(keys.find('\n', at), keys.size());
    const std::string key = keys.substr(at, end - at);
    at = end + 1;
    if (key == "*") return true;  // cleared: what this tab holds stays, as after a refused write
    changed |= Reread(key);
  }
  return changed;
}

bool WebSettingsStore::Store(const std::string& key) {
  auto it = values_.values().find(key);
  if (it == values_.values().end()) return true;
  if (rules_ && rules_->OnlyGrows(key)) {
    // Another tab may have stored more since this one read the entries.
    SettingsValue stored;
    if (ReadEntry(key, &stored) && KeepsStored(rules_, key, &stored, it->second)) {
      values_.Set(key, std::move(stored));
      return true;
    }
  }
  return hf_ls_set(key.c_str(), Encode(it->second).c_str()) != 0;
}

}  // namespace hf
#endif
