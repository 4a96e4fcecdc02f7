/*
 * Stateless forwarding to GetSystem(): the installed-app check and the locale are asked afresh on
 * each call, with nothing cached here.
 */
#include "services/custom_native.h"

#include "platform/services/system.h"

namespace hf {

bool CustomNative::CheckURLScheme(const std::string& bundle) {
  return GetSystem().IsAppInstalled(bundle);
}

std::string CustomNative::GetLocale() { return GetSystem().GetLocale(); }

void CustomNative::RequestReview() {}

void CustomNative::OpenURL(const std::string& url) { GetSystem().OpenUrl(url); }

}  // namespace hf
