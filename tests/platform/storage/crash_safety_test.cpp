// A writer process is killed at random moments while it saves; every time, the file it leaves
// must load cleanly with each key at its last acknowledged value or the one in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/storage/file_settings_store.h"
#include "support/temp_folder.h"

namespace hf {
namespace {

constexpr int kKeys = 3;
constexpr const char* kKeyNames[kKeys] = {"count", "name", "score"};
constexpr int kFillerKeys = 30;

struct Ack {
  int32_t key;
  int32_t value;
};

// The text key carries a long tail so a write takes long enough to be cut in the middle.
std::string NameFor(int32_t value) { return std::to_string(value) + "|" + std::string(300, 'n'); }

void WriteKey(FileSettingsStore& store, int key, int32_t value) {
  if (key == 1) {
    store.SetString(kKeyNames[key], NameFor(value));
  } else {
    store.SetInt(kKeyNames[key], value);
  }
}

// The value a key holds, nullopt when absent; a text that no writer made is a failure.
std::optional<int32_t> ReadKey(const FileSettingsStore& store, int key) {
  if (!store.HasKey(kKeyNames[key])) return std::nullopt;
  if (key != 1) return store.GetInt(kKeyNames[key], -1);
  std::string text = store.GetString(kKeyNames[key], "");
  int32_t value = std::atoi(text.c_str());
  EXPECT_EQ(text, NameFor(value)) << "torn text value";
  return value;
}

// Child: writes first, first+1, ... to every key in turn, acknowledging each completed write.
[[noreturn]] void RunWriter(const std::string& folder, int32_t first, int ackFd) {
  FileSettingsStore store(folder);
  for (int32_t value = first; value < first + 1000000; value++) {
    for (int key = 0; key < kKeys; key++) {
      WriteKey(store, key, value);
      Ack ack{key, value};
      if (::write(ackFd, &ack, sizeof ack) != sizeof ack) ::_exit(1);
    }
  }
  ::_exit(0);
}

TEST(SettingsCrashSafety, KilledWriterAlwaysLeavesTheOldOrTheNewValue) {
  constexpr int kRounds = 250;
  constexpr unsigned kSeed = 20261223;
  test::TempFolder folder;
  {
    FileSettingsStore setup(folder.path());
    for (int i = 0; i < kFillerKeys; i++) setup.SetInt("filler" + std::to_string(i), i);
  }
  std::mt19937 rng(kSeed);
  std::uniform_int_distribution<int> delayMicros(0, 20000);

  std::optional<int32_t> stored[kKeys];
  int32_t first = 1;
  int killsMidWrite = 0;
  for (int round = 0; round < kRounds; round++) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      RunWriter(folder.path(), first, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself in round " << round;

    // Acks written before the kill are still in the pipe.
    std::optional<int32_t> acked[kKeys] = {stored[0], stored[1], stored[2]};
    Ack inFlight{0, first};
    Ack ack;
    while (::read(fds[0], &ack, sizeof ack) == sizeof ack) {
      acked[ack.key] = ack.value;
      inFlight = ack.key + 1 < kKeys ? Ack{ack.key + 1, ack.value} : Ack{0, ack.value + 1};
    }
    ::close(fds[0]);

    MemoryLogSink sink;
    log::SetSink(&sink);
    FileSettingsStore reopened(folder.path());
    log::SetSink(nullptr);
    ASSERT_TRUE(sink.lines.empty()) << "round " << round << ": " << sink.lines[0];
    ASSERT_EQ(folder.Names(), (std::vector<std::string>{"settings.json", "settings.lock"}))
        << "round " << round;
    for (int i = 0; i < kFillerKeys; i++)
      ASSERT_EQ(reopened.GetInt("filler" + std::to_string(i), -1), i);

    for (int key = 0; key < kKeys; key++) {
      std::optional<int32_t> found = ReadKey(reopened, key);
      bool isAcked = found == acked[key];
      bool isInFlight = inFlight.key == key && found == inFlight.value;
      ASSERT_TRUE(isAcked || isInFlight)
          << "round " << round << " key " << kKeyNames[key] << ": found "
          << (found ? std::to_string(*found) : "nothing") << ", acknowledged "
          << (acked[key] ? std::to_string(*acked[key]) : "nothing") << ", in flight "
          << inFlight.value << " to " << kKeyNames[inFlight.key];
      if (isInFlight && !isAcked) killsMidWrite++;
      stored[key] = found;
      if (found) first = std::max(first, *found + 1);
    }
  }
  std::printf("%d kills, %d after the file was replaced but before the ack (seed %u)\n", kRounds,
              killsMidWrite, kSeed);
}

}  // namespace
}  // namespace hf
