// Flag words, copied texts, the restriction level and the hidden test of agents and web
// services.
#include "agents/AgentSettings.h"

#include <cmath>
#include <string>

#include "core/items/ItemText.h"
#include "model/FormFamilyItems.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

constexpr double kLargestLevel = 1e15;

}  // namespace

void WriteFlagWords(NOTEHANDLE note, NOTEHANDLE designNote, std::span<const FlagWordItem> items) {
  for (const FlagWordItem& entry : items) {
    const bool set = TextHolds(designNote, entry.source, entry.flag);
    WriteTextItem(note, entry.item, CKRVString(set ? entry.set : entry.unset));
  }
}

void WriteCopiedTexts(NOTEHANDLE note, NOTEHANDLE designNote, std::span<const CopiedText> items) {
  for (const CopiedText& entry : items) {
    CKRVString text;
    ReadTextItem(designNote, entry.source, text);
    WriteTextItem(note, entry.item, text);
  }
}

void WriteRestriction(NOTEHANDLE note, NOTEHANDLE designNote) {
  double level = 0;
  // A value no integer holds (not a number, or out of range) counts as missing.
  if (!ItemGetNumber(designNote, "$Restricted", &level) || !(std::fabs(level) < kLargestLevel)) level = 0;
  WriteTextItem(note, "fageRestricted", CKRVString(std::to_string(static_cast<long long>(level)).c_str()));
}

bool HasHiddenTitle(NOTEHANDLE designNote) {
  CKRVString title;
  ReadTextItem(designNote, FIELD_TITLE, title);
  return title.IsEmpty() || title.GetText()[0] == '(';
}
