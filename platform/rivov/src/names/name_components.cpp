// Splitting names into components. Abbreviated parts take their keys from their positions:
// the first is the common name, the last the organization, or the country when there are
// at least three parts and the last has two characters; parts between are org units.
#include "name_components.h"

#include <cctype>

#include "rivov/names.h"

namespace rivov {
namespace {

// Keys a canonical component may carry, as written in canonical text.
const std::string_view kKeys[] = {"CN", "OU", "O", "C", "G", "S", "I", "Q", "P", "A"};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The canonical key of "key=text", or "" when the part carries none.
std::string_view KeyOf(std::string_view part, std::string_view* text) {
  const size_t eq = part.find('=');
  if (eq == std::string_view::npos) return {};
  const std::string_view written = Trim(part.substr(0, eq));
  for (std::string_view key : kKeys) {
    if (written.size() != key.size()) continue;
    bool same = true;
    for (size_t i = 0; i < key.size(); ++i)
      same = same && std::toupper(static_cast<unsigned char>(written[i])) == key[i];
    if (same) {
      *text = Trim(part.substr(eq + 1));
      return key;
    }
  }
  return {};
}

void AssignPositions(std::vector<NameComponent>* components) {
  const size_t n = components->size();
  if (n == 1) return;  // a flat name keeps no key
  (*components)[0].key = "CN";
  size_t org = n - 1;
  if (n >= 3 && (*components)[n - 1].text.size() == 2) {
    (*components)[n - 1].key = "C";
    org = n - 2;
  }
  (*components)[org].key = "O";
  for (size_t i = 1; i < org; ++i) (*components)[i].key = "OU";
}

size_t CountKey(const std::vector<NameComponent>& components, std::string_view key) {
  size_t count = 0;
  for (const NameComponent& c : components) count += c.key == key;
  return count;
}

}  // namespace

STATUS SplitName(std::string_view name, std::vector<NameComponent>* components) {
  components->clear();
  name = Trim(name);
  if (name.empty()) return NOERROR;
  size_t typed = 0;
  for (size_t start = 0;;) {
    const size_t slash = name.find('/', start);
    const std::string_view part = Trim(name.substr(start, slash - start));
    NameComponent c{{}, part};
    c.key = KeyOf(part, &c.text);
    if (c.text.empty()) return STATUS_NAME_INVALID;
    typed += !c.key.empty();
    components->push_back(c);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (typed == 0) AssignPositions(components);
  else if (typed != components->size()) return STATUS_NAME_INVALID;  // keys on some parts only
  if (CountKey(*components, "OU") > NAME_MAX_ORG_UNITS) return STATUS_NAME_INVALID;
  for (std::string_view key : kKeys)
    if (key != "OU" && CountKey(*components, key) > 1) return STATUS_NAME_INVALID;
  return NOERROR;
}

std::string CanonicalText(const std::vector<NameComponent>& components) {
  std::string out;
  for (const NameComponent& c : components) {
    if (!out.empty()) out += '/';
    if (!c.key.empty()) out.append(c.key).append("=");
    out += c.text;
  }
  return out;
}

std::string AbbreviatedText(const std::vector<NameComponent>& components) {
  std::string out;
  for (const NameComponent& c : components) {
    if (!out.empty()) out += '/';
    out += c.text;
  }
  return out;
}

}  // namespace rivov
