#pragma once
// A fresh folder under the test temp directory, removed with everything in it at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hf {

struct TempFolder {
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised test names hold '/': keep them to one folder level.
    std::string name = std::string("hf_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

}  // namespace hf
