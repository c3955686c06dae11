/*
 * Turns a link kind into the URL held by the remote configuration, checks its form and hands it to
 * the device. OpenRemoteLink ends silently without a configuration; a URL that is refused is
 * logged with the caller's object.
 */
#include "shell/RemoteLinks.h"

#include <optional>
#include <string>

#include "ads/RemoteConfigurationSetting.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"

namespace {

// A scheme (either case) and a host: "https://example.com/...".
bool IsAbsoluteWebUrl(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (url.size() <= scheme.size() || url[scheme.size()] == '/') continue;
    bool same = true;
    // Setting bit 0x20 lowers ASCII letters, while ':' and '/' already have it and stay as they
    // are.
    for (size_t i = 0; i < scheme.size() && same; ++i) same = (url[i] | 0x20) == scheme[i];
    if (same) return true;
  }
  return false;
}

std::optional<std::string> RemoteLinkUrl(RemoteLink link) {
  const RemoteConfigurationSetting* remote = RemoteConfigurationSetting::instance();
  if (!remote) return std::nullopt;
  switch (link) {
    case RemoteLink::PrivacyPolicy:
      return remote->privacypolicy;
    case RemoteLink::MoreGames:
      return remote->moreapp;
    case RemoteLink::RateUs:
      return remote->rateus;
  }
  return std::nullopt;
}

}  // namespace

bool OpenExternalLink(std::string_view url, const engine::Object* context) {
  if (!IsAbsoluteWebUrl(url) || !engine::Device::OpenURL(url)) {
    engine::Log::Warning("Link ignored (not an http or https URL): '" + std::string(url) + "'",
                         context);
    return false;
  }
  return true;
}

void OpenRemoteLink(RemoteLink link, const engine::Object* context) {
  if (const std::optional<std::string> url = RemoteLinkUrl(link)) OpenExternalLink(*url, context);
}
