#pragma once
// The app's outside links (privacy policy, more games, rate us) come from the remote
// configuration, so they are checked before the system browser sees them: only absolute http
// and https URLs open; anything else is logged and ignored.

#include <string_view>

namespace engine {
class Object;
}

enum class RemoteLink { PrivacyPolicy, MoreGames, RateUs };

// Nothing without the remote configuration component; `context` names the caller in the log.
void OpenRemoteLink(RemoteLink link, const engine::Object* context);

// Opens `url` when it is an absolute http or https URL with a host; false (logged) otherwise.
bool OpenExternalLink(std::string_view url, const engine::Object* context);
