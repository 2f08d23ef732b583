// Tables of the names the tool prints and reads, and the lookups over them.
#include "tool_names.h"

#include <cstdio>
#include <cstdlib>

namespace rivov_tool {
namespace {

// Note classes by name; a design note of a class without a kind below shows this name.
struct ClassName {
  const char* name;
  // Stored without the NOTE_CLASS_DEFAULT bit: NoteKindText clears that bit before comparing, so a
  // row carrying it would never match there.
  uint16_t note_class;
};
constexpr ClassName kClassNames[] = {
    {"document", NOTE_CLASS_DOCUMENT}, {"about", NOTE_CLASS_INFO},     {"form", NOTE_CLASS_FORM},
    {"view", NOTE_CLASS_VIEW},         {"icon", NOTE_CLASS_ICON},      {"design", NOTE_CLASS_DESIGN},
    {"acl", NOTE_CLASS_ACL},           {"helpindex", NOTE_CLASS_HELP_INDEX}, {"using", NOTE_CLASS_HELP},
    {"agent", NOTE_CLASS_FILTER},      {"field", NOTE_CLASS_FIELD},    {"replformula", NOTE_CLASS_REPLFORMULA},
};

// Kinds of design element told apart by a $Flags character, in the order that decides
// between notes carrying several; `add` writes the first character of `flags`.
struct KindRule {
  const char* name;
  uint16_t note_class;
  // Must hold at least one character, since ParseNoteKind reads the first unconditionally.
  const char* flags;  // any of them
};
// A form note whose flags are "WU" shows as "subform", because the "U" row is tried before the "W"
// row; the order of characters in the note's own flags doesn't matter.
constexpr KindRule kKinds[] = {
    {"subform", NOTE_CLASS_FORM, "U"},          {"frameset", NOTE_CLASS_FORM, "#"},
    {"page", NOTE_CLASS_FORM, "W"},             {"image-resource", NOTE_CLASS_FORM, "i"},
    {"applet-resource", NOTE_CLASS_FORM, "@"},  {"shared-actions", NOTE_CLASS_FORM, "y"},
    {"style-sheet", NOTE_CLASS_FORM, "="},      {"file-resource", NOTE_CLASS_FORM, "g"},
    {"navigator", NOTE_CLASS_VIEW, "G"},        {"folder", NOTE_CLASS_VIEW, "F"},
    {"shared-column", NOTE_CLASS_VIEW, "^"},    {"outline", NOTE_CLASS_FILTER, "m"},
    {"database-script", NOTE_CLASS_FILTER, "t"}, {"script-library", NOTE_CLASS_FILTER, "sh."},
};

// Item types by name: the values stored in every item's type word.
struct TypeName {
  uint16_t type;
  const char* name;
};
constexpr TypeName kTypeNames[] = {
    {TYPE_TEXT, "text"},
    {TYPE_TEXT_LIST, "text list"},
    {TYPE_NUMBER, "number"},
    {TYPE_NUMBER_RANGE, "number list"},
    {TYPE_TIME, "time"},
    {TYPE_TIME_RANGE, "time list"},
    {TYPE_TIME_PAIR, "time pair"},
    {TYPE_COMPOSITE, "rich text"},
    {TYPE_FORMULA, "formula"},
    {TYPE_USERID, "user id"},
    {TYPE_RFC822_TEXT, "rfc822 text"},
    {TYPE_NOTEREF_LIST, "note reference"},
    {TYPE_NOTELINK_LIST, "note link list"},
    {TYPE_VIEW_FORMAT, "view format"},
    {TYPE_COLLATION, "collation"},
    {TYPE_OBJECT, "object"},
    {TYPE_ICON, "icon"},
    {TYPE_SIGNATURE, "signature"},
    {TYPE_SEAL, "seal"},
    {TYPE_SEALDATA, "seal data"},
    {TYPE_SEAL_LIST, "seal list"},
    {TYPE_SEAL2, "seal 2"},
    {TYPE_HIGHLIGHTS, "highlights"},
    {TYPE_WORKSHEET_DATA, "worksheet data"},
    {TYPE_USERDATA, "user data"},
    {TYPE_QUERY, "query"},
    {TYPE_ACTION, "action"},
    {TYPE_ASSISTANT_INFO, "assistant info"},
    {TYPE_VIEWMAP_DATASET, "view map dataset"},
    {TYPE_VIEWMAP_LAYOUT, "view map layout"},
    {TYPE_LSOBJECT, "script object"},
    {TYPE_HTML, "html"},
    {TYPE_SCHED_LIST, "schedule list"},
    {TYPE_CALENDAR_FORMAT, "calendar format"},
    {TYPE_MIME_PART, "mime part"},
    {TYPE_OUTLINE, "outline"},
    {TYPE_ERROR, "error"},
    {TYPE_UNAVAILABLE, "unavailable"},
    {TYPE_INVALID_OR_UNKNOWN, "unknown"},
};

// Item flags by name.
struct FlagName {
  uint16_t flag;
  const char* name;
};
// Row order is also the order in which ItemFlagsText prints the names.
constexpr FlagName kFlagNames[] = {
    {ITEM_SIGN, "sign"},       {ITEM_SUMMARY, "summary"},         {ITEM_READWRITERS, "authors"},
    {ITEM_NAMES, "names"},     {ITEM_PLACEHOLDER, "placeholder"}, {ITEM_READERS, "readers"},
};

// Bytes of a note id's text: "NT" and eight hex digits.
constexpr size_t kNoteIdDigits = 8;

// `digits` is a minimum width: Hex(0x1F, 4) gives "0x001F", while a larger value prints in full
// rather than being cut.
std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::optional<unsigned long> ParseHex(std::string_view digits) {
  // Eight digits cap the value at 0xFFFFFFFF. The empty case needs its own test, because strtoul
  // would return 0 for it with `end` on the terminator, which looks like success.
  if (digits.empty() || digits.size() > kNoteIdDigits) return std::nullopt;
  // A string_view need not end in NUL, which strtoul relies on to stop, so the digits are copied
  // first.
  const std::string text(digits);
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, 16);
  // strtoul accepts a leading sign or space by itself and would turn "-1" into a huge wrapped
  // value, so these characters are refused separately.
  if (*end != '\0' || text.find_first_of("+- ") != std::string::npos) return std::nullopt;
  return value;
}

bool StartsWithAnyCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Setting bit 0x20 folds ASCII case: 'N' (0x4E) becomes 'n' (0x6E), while '0' (0x30) already
    // has the bit. So "nt" and "0X" match as well.
    if ((text[i] | 0x20) != (prefix[i] | 0x20)) return false;
  }
  return true;
}

}  // namespace

std::string NoteIdText(NOTEID id) {
  char text[16];
  std::snprintf(text, sizeof text, "NT%0*X", static_cast<int>(kNoteIdDigits), id);
  return text;
}

std::optional<NOTEID> ParseNoteId(std::string_view text) {
  for (std::string_view marker : {"NT", "0x"}) {
    if (StartsWithAnyCase(text, marker)) {
      text.remove_prefix(marker.size());
      break;
    }
  }
  const std::optional<unsigned long> value = ParseHex(text);
  if (!value || *value == 0) return std::nullopt;
  return static_cast<NOTEID>(*value);
}

// Tries kinds, then classes, then a number; names must match exactly, including case. Only a kind
// yields flags, so a class or number leaves them empty.
std::optional<NoteKind> ParseNoteKind(std::string_view text) {
  for (const KindRule& kind : kKinds) {
    // One character is enough to mark the kind: "script-library" yields "s", though NoteKindText
    // recognizes any of "sh.".
    if (text == kind.name) return NoteKind{kind.note_class, std::string(1, kind.flags[0])};
  }
  for (const ClassName& entry : kClassNames) {
    if (text == entry.name) return NoteKind{entry.note_class, ""};
  }
  const std::string number(text);
  char* end = nullptr;
  // Base 0 lets the prefix choose the radix: "0x10" is 16, "010" is octal 8 and "10" is ten.
  const unsigned long value = std::strtoul(number.c_str(), &end, 0);
  // Values past 0xFFFF would lose their upper bits in the cast below; on overflow strtoul returns
  // ULONG_MAX, which this bound also refuses.
  if (number.empty() || *end != '\0' || value == 0 || value > 0xFFFF) return std::nullopt;
  return NoteKind{static_cast<uint16_t>(value), ""};
}

std::string NoteKindText(uint16_t note_class, std::string_view flags) {
  const uint16_t plain_class = note_class & ~NOTE_CLASS_DEFAULT;
  const std::string suffix = (note_class & NOTE_CLASS_DEFAULT) ? " (default)" : "";
  // Kinds go before classes, or a subform would already match the plain "form" row.
  for (const KindRule& kind : kKinds) {
    if (kind.note_class == plain_class && flags.find_first_of(kind.flags) != std::string_view::npos)
      return kind.name + suffix;
  }
  for (const ClassName& entry : kClassNames) {
    if (entry.note_class == plain_class) return entry.name + suffix;
  }
  // Prints the class as passed in, with the default bit still in the number and no suffix.
  return Hex(note_class, 4);
}

std::string ItemTypeText(uint16_t type) {
  for (const TypeName& entry : kTypeNames) {
    if (entry.type == type) return entry.name;
  }
  return "type " + std::to_string(type);
}

std::string ItemFlagsText(uint16_t flags) {
  std::string text;
  for (const FlagName& entry : kFlagNames) {
    if (!(flags & entry.flag)) continue;
    text += (text.empty() ? "" : ",") + std::string(entry.name);
    // Clearing each named bit in this local copy leaves just the unnamed ones for the hex part:
    // "summary" with 0x0200 left over gives "summary,0x0200".
    flags &= ~entry.flag;
  }
  if (flags) text += (text.empty() ? "" : ",") + Hex(flags, 4);
  return text.empty() ? "-" : text;
}

}  // namespace rivov_tool
