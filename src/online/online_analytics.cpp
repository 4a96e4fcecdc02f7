/*
 * Forwards an event to the local sink, picking the call by its kind, then queues it as JSON with
 * the client. Unrecognised kinds are recorded as design events.
 */
#include "online/online_analytics.h"

#include "online/online_client.h"

namespace hf::online {

void OnlineAnalytics::Record(const AnalyticsEvent& event) {
  if (event.kind == "level_start") {
    local_.LevelStart(event.name);
  } else if (event.kind == "level_complete") {
    local_.LevelComplete(event.name, int(event.value));
  } else if (event.kind == "level_fail") {
    local_.LevelFail(event.name, int(event.value));
  } else {
    local_.Design(event.name, event.value);
  }
  client_.AddEvent(AnalyticsEventJson(event));
}

}  // namespace hf::online
