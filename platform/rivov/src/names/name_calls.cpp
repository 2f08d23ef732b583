// NameCanonicalize, NameAbbreviate and NameParse over the split components.
#include <cstring>

#include "name_components.h"
#include "whole_text_out.h"
#include "rivov/names.h"
#include "status/status_registry.h"

namespace {

const rivov::StatusText kNameStatuses[] = {
    {STATUS_NAME_INVALID, "The name is not a valid hierarchical name"},
    {STATUS_NETWORK_PATH_INVALID, "The network path is not valid"},
};
RIVOV_STATUS_TABLE(kNameStatuses);

using Format = std::string (*)(const std::vector<rivov::NameComponent>&);

// Splits first and renders afterwards, so a name that fails to split returns with `out` untouched.
STATUS Reformat(const char* name, char* out, uint16_t out_size, Format format) {
  if (!name) return STATUS_NAME_INVALID;
  std::vector<rivov::NameComponent> components;
  STATUS status = rivov::SplitName(name, &components);
  if (status != NOERROR) return status;
  return rivov::CopyWholeTextOut(format(components), out, out_size);
}

// The part points into the caller's name and has no NUL of its own, so it is usable only while
// that name lives.
NAMEPART PartOf(std::string_view text) {
  return NAMEPART{text.data(), static_cast<uint16_t>(text.size())};
}

// The member a component of `key` fills; org units fill the next free slot.
NAMEPART* SlotOf(NAMEPARTS* parts, std::string_view key, size_t* org_units) {
  struct KeySlot {
    std::string_view key;
    NAMEPART NAMEPARTS::*member;
  };
  static const KeySlot kSlots[] = {
      {"", &NAMEPARTS::CommonName},     {"CN", &NAMEPARTS::CommonName},
      {"O", &NAMEPARTS::Organization},  {"C", &NAMEPARTS::Country},
      {"G", &NAMEPARTS::Given},         {"S", &NAMEPARTS::Surname},
      {"I", &NAMEPARTS::Initials},      {"Q", &NAMEPARTS::Generation},
      {"P", &NAMEPARTS::PRMD},          {"A", &NAMEPARTS::ADMD},
  };
  // The index is not checked here: SplitName has already refused names with more than
  // NAME_MAX_ORG_UNITS org units. For "Srv/Dev/Ops/Org", Dev goes to OrgUnit[0] and Ops to
  // OrgUnit[1].
  if (key == "OU") return &parts->OrgUnit[(*org_units)++];
  for (const KeySlot& slot : kSlots)
    if (slot.key == key) return &(parts->*slot.member);
  return nullptr;
}

}  // namespace

// "Srv/Dev/US" gives "CN=Srv/O=Dev/C=US", since a two-character last part of three becomes the
// country.
RIVOV_API STATUS NameCanonicalize(const char* name, char* out, uint16_t out_size) {
  return Reformat(name, out, out_size, rivov::CanonicalText);
}

// Dropping the keys can lose meaning: "CN=Ann/G=Bea" gives "Ann/Bea", which splits again as common
// name and organization.
RIVOV_API STATUS NameAbbreviate(const char* name, char* out, uint16_t out_size) {
  return Reformat(name, out, out_size, rivov::AbbreviatedText);
}

RIVOV_API STATUS NameParse(const void*, uint16_t, const char* name, NAMEPARTS* parts,
                           uint32_t parts_size) {
  // The size is checked before the clearing below, which writes a whole NAMEPARTS. Failures after
  // that leave `parts` cleared.
  if (!name || !parts || parts_size < sizeof(NAMEPARTS)) return STATUS_NAME_INVALID;
  *parts = NAMEPARTS{};
  if (std::strlen(name) > UINT16_MAX) return STATUS_BUFFER_TOO_SMALL;  // lengths are 16-bit
  std::vector<rivov::NameComponent> components;
  STATUS status = rivov::SplitName(name, &components);
  if (status != NOERROR) return status;
  size_t org_units = 0;
  for (const rivov::NameComponent& c : components)
    if (NAMEPART* slot = SlotOf(parts, c.key, &org_units)) *slot = PartOf(c.text);
  return NOERROR;
}
