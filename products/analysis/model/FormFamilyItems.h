// Items the analyzers of forms, subforms, pages, shared actions and applets write alike:
// the kind, document code and icon, the frameset launch, and the tests of design-note
// texts their options depend on.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "rivov/types.h"

// What identifies an element's document: its analysis kind, document code and icon (the
// analysis template's values).
struct ElementIdentity {
  int32_t kind;
  const char* code;
  double icon;
};
// $QORDType, "Form" and "fspvIcon_WB".
void WriteElementIdentity(NOTEHANDLE note, const ElementIdentity& identity);

// Deletes "ffraFrameset" and "ffraFrame", then, when $FrameInfo has entries, writes them
// from its first two entries and adds "Frameset_Launch".
void AddFrameLaunch(NOTEHANDLE note, NOTEHANDLE designNote, std::vector<CKRVString>* options);

// Whether the design note has an item of the name.
bool HasItem(NOTEHANDLE designNote, const char* name);
// Whether the design note's text item equals `value` ignoring case (false when missing).
bool TextEquals(NOTEHANDLE designNote, const char* name, const char* value);
// Whether the design note's text item holds the character (an empty text when missing).
bool TextHolds(NOTEHANDLE designNote, const char* name, char character);

