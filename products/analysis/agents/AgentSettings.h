// Settings of agents and web services that their documents show alike under their own item
// names: words for flag characters, texts copied from the design note, the restriction
// level, and whether the element is hidden from the menu.
#pragma once
#include <span>

#include "rivov/types.h"

// A word for whether the design note's text item `source` holds `flag`.
struct FlagWordItem {
  const char* item;
  const char* source;
  char flag;
  const char* set;
  const char* unset;
};
void WriteFlagWords(NOTEHANDLE note, NOTEHANDLE designNote, std::span<const FlagWordItem> items);

// A text item of the design note copied as text (empty when missing).
struct CopiedText {
  const char* item;
  const char* source;
};
void WriteCopiedTexts(NOTEHANDLE note, NOTEHANDLE designNote, std::span<const CopiedText> items);

// "fageRestricted": the number $Restricted truncated, as decimal text ("0" when missing).
void WriteRestriction(NOTEHANDLE note, NOTEHANDLE designNote);

// Whether the title is empty or begins with "(": the element is then listed, not on the menu.
bool HasHiddenTitle(NOTEHANDLE designNote);
