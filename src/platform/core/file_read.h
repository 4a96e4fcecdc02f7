#pragma once
// Reading a file that came from outside: only a regular file, never more than a cap. A device
// (/dev/zero), a FIFO or a folder in a file's place would otherwise exhaust memory or block
// start-up; they are refused at once with a reason instead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hf {

// Caps per kind of file; each is far above what the game itself writes.
constexpr size_t kSettingsFileCap = 1u << 20;
constexpr size_t kRemoteConfigFileCap = 1u << 20;
constexpr size_t kSceneFileCap = 4u << 20;
constexpr size_t kScriptFileCap = 16u << 20;
constexpr size_t kReplayFileCap = 256u << 20;
constexpr size_t kAssetFileCap = 16u << 20;  // a font or a sound of the game's own

// Reads all of path into *bytes. False with *error ("PATH: not a regular file", "PATH: larger
// than N bytes", "PATH: cannot be read (reason)") otherwise; *missing (when given) tells apart a
// file that does not exist.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string* bytes,
                     std::string* error, bool* missing = nullptr);
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes,
                     std::string* error);

}  // namespace hf
