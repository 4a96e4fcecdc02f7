#pragma once
// The plain text the input scripts and replays are written in: lines (a trailing '\r'
// dropped) and the blank-separated words of each, with numbers that must fill their word.
// No streams here: they would bring the whole C++ locale machinery into the web program.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hf::app {

// Calls f(line, number) for each line, numbered from 1; a last line without '\n' counts.
// Stops early and returns false when f does.
template <class F>
bool ForEachLine(std::string_view text, F&& f) {
  int n = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line, ++n)) return false;
  }
  return true;
}

inline std::vector<std::string_view> SplitWords(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\v\f\r";
  std::vector<std::string_view> words;
  for (size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = line.find_first_not_of(kBlanks, at)) {
    size_t end = line.find_first_of(kBlanks, at);
    words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
    at = end;
  }
  return words;
}

// The word as a number of type T; false when it is not one, is out of T's range or has
// anything after the number.
template <class T>
bool ParseWhole(std::string_view word, T* out) {
  if (word.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    std::string text(word);  // strtod needs its end; from_chars has no floats here
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno || *end || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<T>::max()))
      return false;
    *out = T(v);
    return true;
  } else {
    if (word.front() == '+') word.remove_prefix(1);  // as written by hand, "+3"
    T v{};
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return false;
    *out = v;
    return true;
  }
}

}  // namespace hf::app
