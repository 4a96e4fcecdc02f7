#pragma once
// A run.
namespace hf {
struct Run {};
}  // namespace hf
