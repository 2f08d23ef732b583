// The database script analyzer: the "CDBS00" document with the title, the database script's
// RivovScript and its chunks, and the nine database formula events with the fields they read.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "writers/CodeProperties.h"
#include "writers/FormulaCode.h"
#include "xref/FieldCrossReference.h"

namespace {

// The document of a database script.
constexpr ElementIdentity kDbScript = {12, "CDBS00", 40};
constexpr char kScriptItem[] = "$DBScript";
// The database events are stored as "$DBAction1" to "$DBAction9".
constexpr int kFirstEvent = 1;
constexpr int kLastEvent = 9;

// Event `number`'s formula as "fevdEvent_<number>"; false (the item removed) when the event
// is missing, not a compiled formula or cannot be turned into text.
bool WriteEvent(NOTEHANDLE note, NOTEHANDLE designNote, int number, FieldCrossReference* xref) {
  char source[16], target[24];
  std::snprintf(source, sizeof source, "$DBAction%d", number);
  std::snprintf(target, sizeof target, "fevdEvent_%d", number);
  const std::string formula = ReadFormulaItem(designNote, source);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(formula.data()), formula.size());
  if (!formula.empty() && WriteFormulaCode(note, target, bytes, xref) == 0) return true;
  DeleteItemAll(note, target);
  return false;
}

}  // namespace

int32_t CQORDDbScript::GetKind() const { return kDbScript.kind; }

KRVSTATUS CQORDDbScript::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  WriteElementIdentity(note, kDbScript);
  CKRVString title;
  ReadTextItem(designNote, "$TITLE", title);
  WriteTextListItem(note, "fdbsTitle", title);
  if (HasItem(designNote, kScriptItem)) {
    WriteTextListItem(note, "fccdType", CKRVString("Script"));
    LoadScriptItemSource(designNote, note, kScriptItem, "fccdScript");
    AddScriptFromItem(designNote, kScriptItem);
  } else {
    DeleteItemAll(note, "fccdType");
    DeleteItemAll(note, "fccdScript");
  }
  FieldCrossReference xref;
  std::vector<CKRVString> events;
  for (int number = kFirstEvent; number <= kLastEvent; ++number) {
    if (!WriteEvent(note, designNote, number, &xref)) continue;
    char name[16];
    std::snprintf(name, sizeof name, "Event_%d", number);
    events.emplace_back(name);
  }
  WriteTextListFromList(note, "fevfEvents", events);
  WriteFieldCrossReference(xref, note);
  return 0;
}
