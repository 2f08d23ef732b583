// The identity the process acts as after an ID-file switch, shared by the switch calls
// and UserNameGet.
#pragma once
#include <optional>
#include <string>

namespace rivov {

// Sets (or, with nullopt, clears) the identity taken from an ID file.
void SetSwitchedIdentity(std::optional<std::string> canonical_name);

}  // namespace rivov
