#pragma once
// UTF-8 decoding for text layout. Malformed bytes never stop a string: each bad sequence
// decodes as one U+FFFD so that a broken label still shows where it broke.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hf {

constexpr uint32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at text[i] and advances i past it (at least one byte).
uint32_t DecodeUtf8(std::string_view text, size_t& i);

// Appends the UTF-8 form of a code point (icon code points in labels built in code).
void AppendUtf8(uint32_t codepoint, std::string& out);

}  // namespace hf
