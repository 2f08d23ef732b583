#include "model/ElementEvents.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "writers/FormulaCode.h"
#include "xref/FieldCrossReference.h"

namespace {

// Numbered events run from 0 to 14; their design items carry the number in hex.
constexpr int kEventCount = 15;

// The web formulas: design item and the name of its analysis item and list entry.
struct WebFormula {
  const char* item;
  const char* name;
};
constexpr WebFormula kWebFormulas[] = {{"$HTMLBodyTag", "HTMLAttributes"},
                                       {"$HTMLHeadTag", "HTMLHead"},
                                       {"$WEBQueryOpen", "WebQueryOpen"},
                                       {"$WEBQuerySave", "WebQuerySave"},
                                       {"$AppHelpFormula", "HelpRequest"}};

// Writes one formula item as prefix + name and answers true, or deletes that item.
bool WriteEvent(NOTEHANDLE designNote, NOTEHANDLE note, const char* item, const std::string& target,
                FieldCrossReference* xref) {
  const std::string formula = ReadFormulaItem(designNote, item);
  CKRVString text;
  if (formula.empty() || DecompileFormula(formula.data(), static_cast<uint16_t>(formula.size()), &text) != 0) {
    DeleteItemAll(note, target.c_str());
    return false;
  }
  if (xref) xref->ScanFormula(formula.data(), static_cast<uint16_t>(formula.size()));
  CreateCodeCompoundText(note, target.c_str(), text, CODE_FORMULA);
  return true;
}

}  // namespace

KRVSTATUS AnalyzeEvents(NOTEHANDLE designNote, NOTEHANDLE note, bool isForm, FieldCrossReference* xref) {
  const std::string prefix = isForm ? "fevf" : "fevv";
  std::vector<CKRVString> events;
  for (int n = 0; n < kEventCount; ++n) {
    char item[24], name[16];
    std::snprintf(item, sizeof item, isForm ? "$$FormAction%x" : "$ViewAction%x", n);
    std::snprintf(name, sizeof name, "Event_%d", n);
    if (WriteEvent(designNote, note, item, prefix + name, xref)) events.emplace_back(name);
  }
  for (const WebFormula& web : kWebFormulas)
    if (WriteEvent(designNote, note, web.item, prefix + web.name, xref)) events.emplace_back(web.name);
  if (events.empty())
    DeleteItemAll(note, "fevfEvents");
  else
    WriteTextListFromList(note, "fevfEvents", events);
  return 0;
}
