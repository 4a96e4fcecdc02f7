#pragma once
// Remote configuration: string values by key and a configuration-updated event. Values come
// from a JSON file (an object of key -> value; numbers become their decimal text, other
// non-string values are ignored) or from a JSON document fetched over HTTP. Loading never
// blocks the game and never throws: a source that is missing, unreadable or not an object
// leaves no values, logs one line and raises no event, so the game's own wait runs out.
//
// The event is raised on the main thread from Update(), which the engine runs in its late
// phase once the host has added the object as a system (AddSystem), or which the host calls
// itself; never from inside a load call.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/small_function.h"
#include "platform/services/http.h"

namespace hf {

class RemoteConfig : public EngineSystem {
 public:
  using SubscriptionId = int;  // 0 is never a subscription

  // False (and `out` untouched) when the key is absent.
  bool GetString(const std::string& key, std::string* out) const;
  const std::map<std::string, std::string>& values() const { return values_; }
  // True once a configuration has arrived.
  bool loaded() const { return loaded_; }

  SubscriptionId Subscribe(SmallFunction<void()> onUpdated);
  // Safe from inside the event's own callbacks; unknown ids are ignored.
  void Unsubscribe(SubscriptionId id);

  // Sources. Each replaces the values; the event follows on the next Update.
  bool LoadJson(const std::string& text, const std::string& origin);
  bool LoadFile(const std::string& path);
  // Starts a GET of `url` through `http` (which must outlive the request); the answer is
  // taken in Update. A second fetch drops the first.
  void Fetch(Http& http, const std::string& url, double timeoutSeconds = 3.0);
  // The source named in the settings: an http(s) address is fetched, anything else is a
  // file path; an empty source means none is configured and an empty configuration is
  // announced at once, so the game does not wait for one.
  void LoadFrom(const std::string& source, Http& http);
  // The host's way to announce a configuration it already has (empty: "none, do not wait").
  void SetValues(std::map<std::string, std::string> values);

  // Main thread: takes a finished fetch and raises the event when a configuration arrived.
  void Update();
  void OnLateFrame(Engine& e, float dt) override { Update(); }

 private:
  struct Subscriber {
    SubscriptionId id;
    SmallFunction<void()> callback;
    bool removed = false;
  };
  void Raise();

  std::map<std::string, std::string> values_;
  bool loaded_ = false;
  bool notifyPending_ = false;
  bool raising_ = false;
  std::vector<std::unique_ptr<Subscriber>> subscribers_;
  SubscriptionId nextId_ = 1;
  Http* http_ = nullptr;
  Http::RequestId request_ = 0;
  std::string fetchUrl_;
};

// The engine's remote configuration; a process-wide empty one when the host set none.
RemoteConfig& GetRemoteConfig();

}  // namespace hf
