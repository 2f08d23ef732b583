// The display title of a design note: the kind's label, the element's own title, and the
// save-conflict mark.
#include <cstring>
#include <utility>

#include "core/design/DesignElementKind.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "rivov/item.h"
#include "rivov/status.h"

namespace {

// Digits after the "_" of a profile's "$Name" that give the profile name's length.
constexpr size_t PROFILE_LENGTH_DIGITS = 3;

// For these kinds the label is the whole title, so callers use this test to skip reading "$TITLE".
bool IsLabelOnlyKind(DesignElementKind kind) {
  return kind == DESIGN_KIND_DATABASE_ICON || kind == DESIGN_KIND_HELP_ABOUT || kind == DESIGN_KIND_HELP_USING;
}

// File-based elements whose title loses its file extension.
bool DropsExtension(DesignElementKind kind) {
  // The range covers kinds 38 to 44 and depends on their numbers being adjacent. Style sheets (31)
  // and plain file resources (30) lie outside it and keep their extension.
  return kind == DESIGN_KIND_XPAGE || (kind >= DESIGN_KIND_COMPOSITE_APPLICATION && kind <= DESIGN_KIND_PROPERTIES_FILE);
}

// "$profile_007Options_User One" becomes "Options - User One". Without a user the result still
// ends in " - ", and a name that cannot be parsed gives an empty title.
CKRVString ProfileTitle(NOTEHANDLE note) {
  CKRVString name, profile, user;
  ReadTextItem(note, "$Name", name);
  if (!ParseProfileName(name, &profile, &user)) return CKRVString();
  profile.Append(CKRVString(" - "));
  profile.Append(user);
  return profile;
}

CKRVString WithoutAliases(CKRVString title, uint32_t options) {
  if (options & DESIGN_TITLE_NO_ALIASES) {
    // Cuts at the first bar: "Orders|ord|o" becomes "Orders".
    if (const char* bar = std::strchr(title.GetText(), '|')) return CKRVString(title.GetText(), bar - title.GetText());
  }
  return title;
}

CKRVString ElementTitle(NOTEHANDLE note, DesignElementKind kind, uint32_t options) {
  // Returns before the alias step, so a bar in a profile or user name is kept whatever the options
  // say.
  if (kind == DESIGN_KIND_PROFILE_DOCUMENT) return ProfileTitle(note);
  CKRVString title;
  // Joining list entries with a bar makes them look like aliases, so WithoutAliases reduces a list
  // to its first entry.
  ReadItemAsText(note, kind == DESIGN_KIND_DOCUMENT ? "$KRVTitle" : "$TITLE", title, '|');
  return WithoutAliases(std::move(title), options);
}

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, static_cast<uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

// The display title from the kind, the element's own title and whether it is a save
// conflict, as the options ask.
CKRVString ComposeTitle(DesignElementKind kind, CKRVString own, bool conflict, uint32_t options) {
  CKRVString label;
  const bool labelled = IsLabelOnlyKind(kind) || (options & DESIGN_TITLE_WITH_LABEL);
  if (labelled) LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + static_cast<uint32_t>(kind), &label);
  // Leaves before the conflict step, so these kinds never carry the conflict mark.
  if (IsLabelOnlyKind(kind)) return label;
  CKRVString text = std::move(own);
  // If no label text was loaded, the blank is left out too.
  if (labelled && !label.IsEmpty()) text = CKRVString::Concat(CKRVString::Concat(label, " "), text);
  if (DropsExtension(kind)) {
    // Only the last extension goes: "main.view.xsp" becomes "main.view". This has to run before
    // the conflict mark is added, or a dot in the mark could be taken for the extension.
    if (const char* dot = std::strrchr(text.GetText(), '.')) text = CKRVString(text.GetText(), dot - text.GetText());
  }
  if (!(options & DESIGN_TITLE_NO_CONFLICT) && conflict) {
    CKRVString mark;
    LoadMessageString(MSG_SAVE_CONFLICT, &mark);
    text = CKRVString::Concat(CKRVString::Concat(text, " "), mark);
  }
  return text;
}

}  // namespace

bool ParseProfileName(const CKRVString& name, CKRVString* profileName, CKRVString* userName) {
  const char* const text = name.GetText();
  const size_t length = name.GetLength();
  const char* bar = std::strchr(text, '_');
  if (!bar) return false;
  size_t at = static_cast<size_t>(bar - text) + 1;
  size_t n = 0;
  // Reads the name's length as a decimal number: "007" gives 7. The loop ends early at a non-digit
  // or at the end of the text.
  for (size_t digit = 0; digit < PROFILE_LENGTH_DIGITS && at < length && text[at] >= '0' && text[at] <= '9'; ++digit) {
    n = n * 10 + static_cast<size_t>(text[at++] - '0');
  }
  // Set anew, so the name starts three bytes after the underscore however many digits were read.
  at = static_cast<size_t>(bar - text) + 1 + PROFILE_LENGTH_DIGITS;
  // A length of zero, or a text that ends within the digits, is no profile name; both outputs stay
  // untouched.
  if (n == 0 || at > length) return false;
  const size_t profileLength = std::min(n, length - at);  // never past the text
  if (profileName) *profileName = CKRVString(text + at, profileLength);
  if (userName) {
    // For "$profile_007Options" the length is 19 and the name starts at 12, so userStart is 12 + 7
    // + 1 = 20, past the end, and the user name is empty.
    const size_t userStart = at + profileLength + 1;  // one separator byte after the profile name
    *userName = n < length && userStart < length ? CKRVString(text + userStart, length - userStart) : CKRVString();
  }
  return true;
}

KRVSTATUS GetDesignElementTitle(NOTEHANDLE note, CKRVString* title) {
  return GetDesignElementTitle(note, DESIGN_TITLE_WITH_LABEL, title);
}

KRVSTATUS GetDesignElementTitle(NOTEHANDLE note, uint32_t options, CKRVString* title) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  GetDesignElementKind(note, &kind);
  *title = ComposeTitle(kind, IsLabelOnlyKind(kind) ? CKRVString() : ElementTitle(note, kind, options),
                        HasItem(note, "$Conflict"), options);
  return NOERROR;
}

KRVSTATUS GetDesignElementTitleFromSummary(uint16_t noteClass, const void* summary, uint32_t options,
                                           CKRVString* title) {
  DesignElementKind kind = DESIGN_KIND_NONE;
  return GetDesignElementTitleFromSummary(noteClass, summary, options, title, &kind);
}

KRVSTATUS GetDesignElementTitleFromSummary(uint16_t noteClass, const void* summary, uint32_t options,
                                           CKRVString* title, DesignElementKind* kind) {
  // Any nonzero status goes straight back, so for a document `title` is not written and the caller
  // has to open the note.
  if (KRVSTATUS status = GetDesignElementKindFromSummary(noteClass, summary, kind)) return status;
  CKRVString own;
  // Label-only kinds need no title; the others need a plain text $TITLE (a list's
  // entries are joined only by the note's rendering).
  if (!IsLabelOnlyKind(*kind) && (!summary || ReadSummaryText(summary, "$TITLE", own) != NOERROR))
    return STATUS_ITEM_NOT_FOUND;
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  // The item's presence alone marks a conflict; its value is not looked at, just as HasItem does
  // for an open note.
  const bool conflict = summary && SummaryValueLocate(summary, "$Conflict", &type, &value, &length) != 0;
  *title = ComposeTitle(*kind, WithoutAliases(std::move(own), options), conflict, options);
  return NOERROR;
}
