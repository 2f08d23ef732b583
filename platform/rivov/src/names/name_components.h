// A hierarchical name split into typed components ("CN", "OU", "O", "C", ...), whether it
// was written canonically ("CN=Srv/O=Org") or abbreviated ("Srv/Org").
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "rivov/types.h"

namespace rivov {

struct NameComponent {
  std::string_view key;   // upper-case component key; "" for a flat name
  std::string_view text;  // the component's text inside the parsed name
};

// Splits `name`; an abbreviated name takes its keys from the positions of its parts.
// A flat name (no "/" and no key) is one component without key. Empty gives none.
STATUS SplitName(std::string_view name, std::vector<NameComponent>* components);

// "CN=Srv/O=Org" and "Srv/Org" forms of split components.
std::string CanonicalText(const std::vector<NameComponent>& components);
std::string AbbreviatedText(const std::vector<NameComponent>& components);

}  // namespace rivov
