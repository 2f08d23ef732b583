// Classification of design notes into kinds: table-driven tests on the flag characters,
// in the order that decides between notes carrying several of them.
#include "core/design/DesignElementKind.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "core/string/LmbcsText.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// The flag texts are read into buffers of this size (NUL included).
constexpr uint32_t FLAGS_BUFFER = 32;
// The "$Name" of a document is read into this many bytes when testing for a profile.
constexpr uint16_t PROFILE_NAME_BUFFER = 254;

// One row of a rule table. FirstRule reads a table from the top, so a row's position is its
// priority: moving rows changes the kind of notes that carry several flags.
struct FlagRule {
  const char* characters;  // any of them
  DesignElementKind kind;
};

// ClassifyForm tries these before it looks for "g", so the flags "g=" give 31, a style sheet, and
// not a file resource.
const FlagRule kFormRules[] = {{"U", 2}, {"#", 17}, {"W", 18}, {"i", 19}, {"@", 20}, {"y", 21}, {"=", 31}, {"|", 38}, {":", 39}};
// Consulted only when "g" is present: "gK" gives 36, an XPage, while "g" with none of these
// characters stays a file resource.
const FlagRule kFormResourceRules[] = {{"2", 44}, {"K", 36}, {"`", 42}, {";", 41}, {"_", 40}, {"[", 43}};
const FlagRule kFormPlainRules[] = {{"z", 35}};
const FlagRule kViewRules[] = {{"G", 4}, {"F", 13}, {"^", 33}};
// These outrank the script library test in ClassifyFilter: "sf" gives 7, an agent, because the "f"
// row matches first.
const FlagRule kFilterRules[] = {{"m", 16}, {"f", 7}, {"t", 12}};
// In the "XQ" row either character alone is enough; the two need not occur together.
const FlagRule kFilterOtherRules[] = {{".", 11}, {"k", 32}, {"XQ", 14}, {"{", 34}};

// Tested as a bit, not for equality, so a class with several of the bits set takes the kind of the
// earliest row.
struct ClassRule {
  uint16_t classBit;
  DesignElementKind kind;
};

// Notes of no form, view or filter class, by class alone.
const ClassRule kClassRules[] = {{NOTE_CLASS_FIELD, 5}, {NOTE_CLASS_INFO, 9}, {NOTE_CLASS_HELP, 10},
                                 {NOTE_CLASS_ICON, 6},  {NOTE_CLASS_REPLFORMULA, 22}};

// Case counts, and the tables rely on it: "F" marks a folder among views, "f" an agent among
// filters. Empty flags match nothing, which leads to the default kind of each class.
bool Has(std::string_view flags, const char* characters) { return flags.find_first_of(characters) != std::string_view::npos; }

// The kind of the first rule one of whose characters occurs, or `otherwise`.
DesignElementKind FirstRule(std::string_view flags, std::span<const FlagRule> rules, DesignElementKind otherwise) {
  for (const FlagRule& rule : rules) {
    if (Has(flags, rule.characters)) return rule.kind;
  }
  return otherwise;
}

DesignElementKind ClassifyForm(std::string_view flags) {
  DesignElementKind kind = FirstRule(flags, kFormRules, DESIGN_KIND_NONE);
  if (kind != DESIGN_KIND_NONE) return kind;
  if (Has(flags, "g")) return FirstRule(flags, kFormResourceRules, DESIGN_KIND_FILE_RESOURCE);
  return FirstRule(flags, kFormPlainRules, DESIGN_KIND_FORM);
}

DesignElementKind ClassifyFilter(std::string_view flags, std::string_view flagsExt) {
  DesignElementKind kind = FirstRule(flags, kFilterRules, DESIGN_KIND_NONE);
  if (kind != DESIGN_KIND_NONE) return kind;
  // The "W" is looked for in the extended flags; a "W" in the plain flags has no effect here. As
  // this test precedes kFilterOtherRules, "s{" is a script library and not kind 34.
  if (Has(flags, "sh")) return Has(flagsExt, "W") ? DESIGN_KIND_WEBSERVICE_CONSUMER : DESIGN_KIND_SCRIPT_LIBRARY;
  return FirstRule(flags, kFilterOtherRules, DESIGN_KIND_V3_MACRO);
}

DesignElementKind ClassifyByClass(uint16_t noteClass) {
  for (const ClassRule& rule : kClassRules) {
    if (noteClass & rule.classBit) return rule.kind;
  }
  // The document bit is looked at after the whole table, and a class that matches nothing still
  // gets a kind, the generic design note.
  return (noteClass & NOTE_CLASS_DOCUMENT) ? DESIGN_KIND_DOCUMENT : DESIGN_KIND_DESIGN_NOTE;
}

std::string_view FlagText(const char* text, uint32_t length) {
  if (!text) return {};
  // Capped at 31 bytes, the most ReadFlags can return, so flags from a note and from a summary are
  // cut alike. A NUL before that ends the text earlier.
  length = std::min(length, FLAGS_BUFFER - 1);
  return std::string_view(text, strnlen(text, length));
}

// The returned view points into `buffer`, which the caller must keep alive while it uses the view.
std::string_view ReadFlags(NOTEHANDLE note, const char* item, char (&buffer)[FLAGS_BUFFER]) {
  buffer[0] = '\0';
  uint16_t length = ItemGetText(note, item, buffer, sizeof buffer);
  // The minimum keeps the view inside the buffer whatever length is reported.
  return std::string_view(buffer, std::min<size_t>(length, sizeof buffer - 1));
}

bool IsProfileDocument(NOTEHANDLE note) {
  char name[PROFILE_NAME_BUFFER] = {};
  ItemGetText(note, "$Name", name, sizeof name);
  name[sizeof name - 1] = '\0';
  // The marker may stand anywhere in the name, not just at its start.
  return std::strstr(name, "$profile_") != nullptr;
}

}  // namespace

KRVSTATUS ClassifyDesignFlags(uint16_t noteClass, const char* flags, uint32_t flagsLength, const char* flagsExt,
                              uint32_t flagsExtLength, DesignElementKind* kind) {
  const std::string_view flagText = FlagText(flags, flagsLength);
  // The form, view and filter bits are tried in this order and the first one set decides, so a
  // class with both form and view bits is classified as a form.
  if (noteClass & NOTE_CLASS_FORM) {
    *kind = ClassifyForm(flagText);
  } else if (noteClass & NOTE_CLASS_VIEW) {
    *kind = FirstRule(flagText, kViewRules, DESIGN_KIND_VIEW);
  } else if (noteClass & NOTE_CLASS_FILTER) {
    *kind = ClassifyFilter(flagText, FlagText(flagsExt, flagsExtLength));
  } else {
    *kind = ClassifyByClass(noteClass);
  }
  return NOERROR;
}

KRVSTATUS GetDesignElementKindFromSummary(uint16_t noteClass, const void* summary, DesignElementKind* kind) {
  // `kind` is left untouched on this return.
  if (noteClass & NOTE_CLASS_DOCUMENT) return STATUS_ITEM_NOT_FOUND;
  // This bit settles the kind before any flags are read, as it also does in GetDesignElementKind;
  // the two must stay in step for a note and its summary to agree.
  if (noteClass & NOTE_CLASS_DESIGN) {
    *kind = DESIGN_KIND_DESIGN_NOTE;
    return NOERROR;
  }
  char flags[FLAGS_BUFFER] = {}, flagsExt[FLAGS_BUFFER] = {};
  GetDesignFlagsFromSummary(summary, flags, flagsExt, sizeof flags);
  return ClassifyDesignFlags(noteClass, flags, static_cast<uint32_t>(strnlen(flags, sizeof flags)), flagsExt,
                             static_cast<uint32_t>(strnlen(flagsExt, sizeof flagsExt)), kind);
}

void GetDesignFlagsFromSummary(const void* summary, char* flags, char* flagsExt, uint16_t size) {
  SUMMARY_LOOKUP items[] = {{"$Flags", sizeof "$Flags" - 1, 0, nullptr, 0},
                            {"$FlagsExt", sizeof "$FlagsExt" - 1, 0, nullptr, 0}};
  // Runs parallel to `items`: the value found for items[i] is written to texts[i], so both arrays
  // need the same order.
  char* const texts[] = {flags, flagsExt};
  // With a size of 0 there is no room even for the NUL, and size - 1 below would turn into 65535
  // as a uint16_t.
  if (size == 0) return;
  SummaryValuesLocate(summary, items, static_cast<uint16_t>(std::size(items)));
  for (size_t i = 0; i < std::size(items); ++i) {
    char* const text = texts[i];
    text[0] = '\0';
    if (!items[i].value) continue;
    // A plain text is its bytes; other types take the platform's rendering.
    if (items[i].type != TYPE_TEXT) {
      SummaryValueGetText(summary, items[i].name, text, size);
      continue;
    }
    // With a size of 32, a 40-byte value is cut to 31 bytes and the NUL goes to text[31].
    const uint16_t length = std::min<uint16_t>(items[i].value_length, size - 1);
    std::memcpy(text, items[i].value, length);
    text[length] = '\0';
  }
}

KRVSTATUS GetDesignElementKind(NOTEHANDLE note, DesignElementKind* kind) {
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  // With the note open its "$Name" can be read, so profile documents are told apart here, which
  // the summary form leaves to its caller.
  if (noteClass & NOTE_CLASS_DOCUMENT) {
    *kind = IsProfileDocument(note) ? DESIGN_KIND_PROFILE_DOCUMENT : DESIGN_KIND_DOCUMENT;
    return NOERROR;
  }
  if (noteClass & NOTE_CLASS_DESIGN) {
    *kind = DESIGN_KIND_DESIGN_NOTE;
    return NOERROR;
  }
  char flags[FLAGS_BUFFER], flagsExt[FLAGS_BUFFER];
  std::string_view flagText = ReadFlags(note, "$Flags", flags);
  std::string_view flagExtText = ReadFlags(note, "$FlagsExt", flagsExt);
  return ClassifyDesignFlags(noteClass, flagText.data(), static_cast<uint32_t>(flagText.size()), flagExtText.data(),
                             static_cast<uint32_t>(flagExtText.size()), kind);
}

DesignElementKind ReferenceKindToDesignKind(uint32_t typeCode) {
  struct CodeKind {
    uint32_t code;
    DesignElementKind kind;
  };
  // Codes and kinds are numbered differently: code 2 is a view, kind 3, and code 3 a form, kind 1.
  // Two codes may share a kind, as 8 and 19 do for image resources. A code without a row, such as
  // 5, gives 0.
  static const CodeKind kCodes[] = {
      {1, 15}, {2, 3}, {3, 1}, {4, 4}, {6, 17}, {7, 18}, {8, 19}, {19, 19}, {9, 6}, {10, 9}, {11, 10},
      {13, 20}, {31, 20}, {15, 7}, {20, 13}, {22, 16}, {24, 2}, {25, 5}, {26, 11}, {33, 31}, {34, 30}};
  for (const CodeKind& entry : kCodes) {
    if (entry.code == typeCode) return entry.kind;
  }
  return DESIGN_KIND_NONE;
}

DesignElementKind KindNameToDesignKind(const char* text) {
  struct NamedKind {
    const char* name;
    DesignElementKind kind;
  };
  static const NamedKind kNames[] = {{"Page", DESIGN_KIND_PAGE},     {"Form", DESIGN_KIND_FORM},
                                     {"Frameset", DESIGN_KIND_FRAMESET}, {"View", DESIGN_KIND_VIEW},
                                     {"Folder", DESIGN_KIND_FOLDER}, {"Navigator", DESIGN_KIND_NAVIGATOR},
                                     {"Document", DESIGN_KIND_DOCUMENT}};
  // `text` must not be null, since its length is taken without a check.
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  for (const NamedKind& entry : kNames) {
    if (CompareText(text, length, entry.name, static_cast<uint32_t>(std::strlen(entry.name)), COMPARE_TEXT_EXACT) == 0)
      return entry.kind;
  }
  return DESIGN_KIND_NONE;
}

// Works because no name in the table maps to kind 0.
bool IsFormLikeKindName(const char* text) { return KindNameToDesignKind(text) != DESIGN_KIND_NONE; }
