#pragma once
// Starting a browser on a URL without a shell in between.

#include <string>
#include <string_view>

namespace engine::device {

// True for "http://..." and "https://..." (scheme in any case) with something after the "//",
// and no blank, control or non-ASCII byte anywhere: such bytes have no place in a valid URL.
bool IsWebUrl(std::string_view url);

// Starts `program` (looked up on PATH) with the URL as its single argument and reaps it in the
// background. False with `error` set when it cannot be started.
bool LaunchUrl(const std::string& program, const std::string& url, std::string& error);

}  // namespace engine::device
