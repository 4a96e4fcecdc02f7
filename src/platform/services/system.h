#pragma once
// Questions and requests to the host system: open an address, is an app installed, the
// user's locale. Desktop: xdg-open started directly (never through a shell) and the POSIX
// locale variables; web: a new tab and navigator.language; tests: recorded.
#include <string>
#include <vector>

namespace hf {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Hands `url` to the system; false (with one log line) when it is refused or fails.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Whether the app with this package name is installed; false off Android.
  virtual bool IsAppInstalled(const std::string& package) = 0;
  // Language and country, "en_US" style; "en_US" when the host does not say.
  virtual std::string GetLocale() = 0;
};

// Addresses we hand to the system: https://, http:// and the app schemes of the social links
// (fb://, instagram://), with no spaces or control characters. Anything else is refused.
bool IsOpenableUrl(const std::string& url);
// IsOpenableUrl, with one log line for a refused address.
bool CheckOpenableUrl(const std::string& url);

// "en_US" from a locale value such as "en_US.UTF-8", "de_DE@euro" or "pt-BR"; empty for the
// values that name no language ("", "C", "POSIX").
std::string NormalizeLocale(const std::string& value);
// The first of LC_ALL, LC_MESSAGES, LANG that names a language (null or empty values are
// skipped), normalised; "en_US" when none does.
std::string LocaleFromValues(const char* lcAll, const char* lcMessages, const char* lang);

// Where the game keeps what it writes about itself (the event log):
// $XDG_STATE_HOME/hoopfall, else ~/.local/state/hoopfall; empty when neither can be found.
std::string DefaultStateFolder();

// Desktop (system_desktop.cpp): `program` (xdg-open) is started through posix_spawnp with
// the address as its one argument; the environment decides the locale.
class DesktopSystem : public SystemServices {
 public:
  explicit DesktopSystem(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~DesktopSystem() override;
  bool OpenUrl(const std::string& url) override;
  bool IsAppInstalled(const std::string& package) override { return false; }
  std::string GetLocale() override;

 private:
  void ReapChildren();
  std::string program_;
  std::vector<int> children_;
};

// Web (system_web.cpp, Emscripten builds only): window.open(url, "_blank"), navigator.language.
class WebSystem : public SystemServices {
 public:
  bool OpenUrl(const std::string& url) override;
  bool IsAppInstalled(const std::string& package) override { return false; }
  std::string GetLocale() override;
};

// Tests and the headless program: addresses are recorded, never opened.
class RecordingSystem : public SystemServices {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> installedApps;
  std::string locale = "en_US";

  bool OpenUrl(const std::string& url) override;
  bool IsAppInstalled(const std::string& package) override;
  std::string GetLocale() override { return locale; }
};

// The engine's system services; a process-wide recording one when the host set none.
SystemServices& GetSystem();

}  // namespace hf
