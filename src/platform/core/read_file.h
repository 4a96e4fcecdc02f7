#pragma once
// Whole-file reads for the game's inputs (scene, scripts, recordings, fonts, sounds, remote
// configuration). C stdio underneath: a folder or an unreadable file is a false to report,
// never an exception.
#include <cstdint>
#include <string>
#include <vector>

namespace hf {

// False when the file cannot be opened or read to its end; *out then holds nothing useful.
bool ReadFile(const std::string& path, std::string* out);
bool ReadFile(const std::string& path, std::vector<uint8_t>* out);

}  // namespace hf
