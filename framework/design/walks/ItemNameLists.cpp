// Item-name lists.
#include "design/walks/ItemNameLists.h"

#include "core/string/LmbcsText.h"
#include "rivov/item.h"

namespace {

// Items that hold script objects whatever their data type.
constexpr const char* kScriptObjectItems[] = {"$AgentHScript_O", "$DBScript_O", "$Body", "$ScriptLib_O",
                                              "$ViewMapLayout"};

bool SameText(const CKRVString& a, const CKRVString& b, uint16_t flags) {
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()), flags) == 0;
}

// ItemInfo is asked by name, so the type it reports decides for every item of that name. A failed
// lookup is no error here: the name can still match the list below.
bool HoldsScriptObjects(NOTEHANDLE note, const CKRVString& name) {
  uint16_t type = 0;
  if (ItemInfo(note, name, static_cast<uint16_t>(name.GetLength()), nullptr, &type, nullptr, nullptr) == NOERROR &&
      type == TYPE_LSOBJECT)
    return true;
  for (const char* listed : kScriptObjectItems)
    if (SameText(name, CKRVString(listed), COMPARE_TEXT_EXACT)) return true;
  return false;
}

}  // namespace

STATUS CollectScriptObjectItemNames(uint16_t itemFlags, const char* name, uint16_t nameLength, const void* value,
                                    uint32_t valueLength, void* context) {
  auto* collect = static_cast<ScriptObjectNames*>(context);
  CKRVString itemName(name, nameLength);
  // The name is tested before it is moved into the list, since itemName can't be relied on
  // afterwards.
  if (HoldsScriptObjects(collect->note, itemName)) collect->names->push_back(std::move(itemName));
  return NOERROR;
}

void SortListNoCase(ItemNameList* names) {
  // std::list::sort is a stable merge sort.
  names->sort([](const CKRVString& a, const CKRVString& b) {
    // Strictly less, so names equal but for case compare as equivalent, as the sort's ordering
    // requires.
    return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                       COMPARE_TEXT_NOCASE) < 0;
  });
}

// One pass comparing each name with the last one kept, so equal names must already be neighbours:
// "Body", "BODY", "Form" becomes "Body", "Form", while "Body", "Form", "BODY" stays whole.
// SortListNoCase has to run first.
void RemoveAdjacentDuplicatesNoCase(ItemNameList* names) {
  // Without this, std::next would step past the end of an empty list.
  if (names->empty()) return;
  auto kept = names->begin();
  for (auto at = std::next(kept); at != names->end();) {
    if (SameText(*kept, *at, COMPARE_TEXT_NOCASE)) {
      at = names->erase(at);
    } else {
      kept = at++;
    }
  }
}
