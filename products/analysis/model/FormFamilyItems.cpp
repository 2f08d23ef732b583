// The items and text tests the form family's analyzers share.
#include "model/FormFamilyItems.h"

#include <cstring>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/AnalyzerText.h"
#include "items/AnalysisItemNames.h"
#include "rivov/item.h"

void WriteElementIdentity(NOTEHANDLE note, const ElementIdentity& identity) {
  ItemSetNumber(note, QORD_ITEM_TYPE, identity.kind);
  WriteTextListItem(note, QORD_ITEM_FORM, CKRVString(identity.code));
  ItemSetNumber(note, QORD_ITEM_ICON, identity.icon);
}

void AddFrameLaunch(NOTEHANDLE note, NOTEHANDLE designNote, std::vector<CKRVString>* options) {
  // Both items go before $FrameInfo is read, so the early return below leaves no values of an
  // earlier run behind.
  DeleteItemAll(note, "ffraFrameset");
  DeleteItemAll(note, "ffraFrame");
  std::vector<CKRVString> frame;
  if (ReadTextListItem(designNote, "$FrameInfo", frame) != 0 || frame.empty()) return;
  options->emplace_back("Frameset_Launch");
  WriteTextListItem(note, "ffraFrameset", frame[0]);
  // With a single entry the option and "ffraFrameset" are still written, and "ffraFrame" stays
  // deleted.
  if (frame.size() > 1) WriteTextListItem(note, "ffraFrame", frame[1]);
}

bool HasItem(NOTEHANDLE designNote, const char* name) {
  // The null outputs ask for the status alone, so an item of any type counts.
  return ItemInfo(designNote, name, ItemNameLength(name), nullptr, nullptr, nullptr, nullptr) == NOERROR;
}

bool TextEquals(NOTEHANDLE designNote, const char* name, const char* value) {
  CKRVString text;
  // The comparison answers 0 for a match. The read is tested first, so a missing item is unequal
  // even to an empty value.
  return ReadTextItem(designNote, name, text) == 0 && NameEqualsIgnoreCase(text, value) == 0;
}

bool TextHolds(NOTEHANDLE designNote, const char* name, char character) {
  CKRVString text;
  ReadTextItem(designNote, name, text);
  // strchr also finds the terminator, so a `character` of 0 would give true even for an empty
  // text.
  return std::strchr(text.GetText(), character) != nullptr;
}
