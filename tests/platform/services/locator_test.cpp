// Every accessor: the engine's service when one is set, else a process-wide default.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/analytics.h"
#include "platform/services/haptics.h"
#include "platform/services/http.h"
#include "platform/services/publisher.h"
#include "platform/services/remote_config.h"
#include "platform/services/system.h"

namespace hf {
namespace {

TEST(ServiceLocatorTest, EngineServiceElseProcessDefault) {
  // Taken before any engine exists in this test; the address is compared again once there is one.
  Haptics* defaultHaptics = &GetHaptics();  // no engine
  EXPECT_NE(dynamic_cast<RecordingHaptics*>(defaultHaptics), nullptr);
  EXPECT_NE(dynamic_cast<ScriptedPublisher*>(&GetPublisher()), nullptr);
  EXPECT_NE(dynamic_cast<MemoryAnalytics*>(&GetAnalytics()), nullptr);
  EXPECT_NE(dynamic_cast<RecordingSystem*>(&GetSystem()), nullptr);
  EXPECT_NE(dynamic_cast<FakeHttp*>(&GetHttp()), nullptr);

  // Constructing the engine is enough for the accessors to find it; it is not passed to them.
  Engine engine;
  EXPECT_EQ(&GetHaptics(), defaultHaptics);  // an engine without the service

  // Declared after the engine, so these are destroyed before it. The engine is given only their
  // addresses.
  DesktopHaptics haptics;
  ScriptedPublisher publisher;
  MemoryAnalytics analytics;
  RecordingSystem system;
  FakeHttp http;
  RemoteConfig config;
  // Each service is registered under its interface, the type its accessor returns, and not under
  // its concrete class.
  engine.SetService<Haptics>(&haptics);
  engine.SetService<Publisher>(&publisher);
  engine.SetService<Analytics>(&analytics);
  engine.SetService<SystemServices>(&system);
  engine.SetService<Http>(&http);
  engine.SetService<RemoteConfig>(&config);
  EXPECT_EQ(&GetHaptics(), &haptics);
  EXPECT_EQ(&GetPublisher(), &publisher);
  EXPECT_EQ(&GetAnalytics(), &analytics);
  EXPECT_EQ(&GetSystem(), &system);
  EXPECT_EQ(&GetHttp(), &http);
  EXPECT_EQ(&GetRemoteConfig(), &config);
}

TEST(ServiceLocatorTest, DefaultSystemRecordsAndHttpGivesNoAnswer) {
  // A cast to a reference throws if the default is of another kind, which fails the test.
  RecordingSystem& system = dynamic_cast<RecordingSystem&>(GetSystem());
  EXPECT_TRUE(system.OpenUrl("https://example.com/"));
  // Looks at the last entry only, as the default lives as long as the process and may hold
  // addresses from other tests.
  EXPECT_EQ(system.opened.back(), "https://example.com/");
  EXPECT_FALSE(system.IsAppInstalled("com.example.app"));

  HttpResponse r;
  // A stale status that Poll() has to replace for answered() to be false.
  r.status = 99;
  EXPECT_TRUE(GetHttp().Poll(GetHttp().Get("https://example.com/", 1), &r));
  EXPECT_FALSE(r.answered());
  EXPECT_TRUE(r.headers.empty());
}

}  // namespace
}  // namespace hf
