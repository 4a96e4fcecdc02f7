#pragma once
// OnlineAnalytics: the game's analytics sink when a server is configured. Every event still
// goes to the host's own sink (the local log stays) and, besides, to the client's event queue.
#include "platform/services/analytics.h"

namespace hf::online {

class OnlineClient;

class OnlineAnalytics : public AnalyticsRecorder {
 public:
  OnlineAnalytics(Analytics& local, OnlineClient& client) : local_(local), client_(client) {}

 protected:
  void Record(const AnalyticsEvent& event) override;

 private:
  Analytics& local_;
  OnlineClient& client_;
};

}  // namespace hf::online
