/*
 * Reads a whole file in binary mode, chunk by chunk, with one template serving both strings and
 * byte vectors.
 */
#include "platform/core/read_file.h"

#include <cstdio>

namespace hf {

namespace {

template <class Bytes>
bool ReadInto(const std::string& path, Bytes* out) {
  out->clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out->insert(out->end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
  // before the file is closed.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

}  // namespace

bool ReadFile(const std::string& path, std::string* out) { return ReadInto(path, out); }
bool ReadFile(const std::string& path, std::vector<uint8_t>* out) { return ReadInto(path, out); }

}  // namespace hf
