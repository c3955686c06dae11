#pragma once
// Load errors that went through references (a scene part's field names an asset, whose field
// names another): the message starts with the file that holds the fault and ends with the chain
// that led there, outermost first:
//   ".../sfx/pupChirp.json: asset 'sfx/pupChirp' unknown field 'volumme'
//    (from .../40-family.json object '/Family' component 'FamilyRuntimeManager' field 'sounds'
//     → .../SfxLibrary.json asset 'SfxLibrary' field 'pupChirp')"

#include <string>

namespace engine::detail {

inline constexpr const char* kFaultChainOpen = " (from ";
inline constexpr const char* kFaultChainStep = " → ";

inline bool HasFaultChain(const std::string& message) {
  return message.find(kFaultChainOpen) != std::string::npos && !message.empty() &&
         message.back() == ')';
}

// `inner` was reached through `step`: the step goes first in its chain.
inline std::string NestFault(const std::string& step, const std::string& inner) {
  const size_t open = inner.rfind(kFaultChainOpen);
  if (!HasFaultChain(inner)) return inner + kFaultChainOpen + step + ")";
  const size_t first = open + std::string(kFaultChainOpen).size();
  return inner.substr(0, first) + step + kFaultChainStep + inner.substr(first);
}

// `where` (a file, an object...) says where the chain's first step is; a message without a
// chain is a fault of its own at `where`.
inline std::string LocateFault(const std::string& where, const std::string& message) {
  if (!HasFaultChain(message)) return where + ": " + message;
  const size_t first = message.rfind(kFaultChainOpen) + std::string(kFaultChainOpen).size();
  return message.substr(0, first) + where + " " + message.substr(first);
}

}  // namespace engine::detail
