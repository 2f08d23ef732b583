// Titles of design elements collected by kind and written as sorted lists.
#include "writers/DesignNameMap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ItemTextList.h"
#include "rivov/note.h"

namespace {

// The shared field whose items describe the template's build.
constexpr const char* TEMPLATE_BUILD_FIELD = "$TemplateBuild";

int CompareNoCase(std::string_view a, std::string_view b) {
  return CompareText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()),
                     COMPARE_TEXT_NOCASE);
}
int CompareNoCase(const CKRVString& a, const CKRVString& b) {
  return CompareNoCase(std::string_view(a.GetText(), a.GetLength()), std::string_view(b.GetText(), b.GetLength()));
}

// Kind and title from the summary the search hands over; the note is opened only when the
// summary cannot give them.
STATUS KindAndTitle(DBHANDLE db, const SEARCH_MATCH* match, const void* summary, DesignElementKind* kind,
                    CKRVString* title) {
  if (summary && GetDesignElementTitleFromSummary(match->NoteClass, summary, DESIGN_TITLE_NO_ALIASES, title, kind) == 0)
    return 0;
  NOTEHANDLE note = NULLHANDLE;
  if (STATUS status = NoteOpenById(db, match->ID, 0, &note)) return status;
  GetDesignElementKind(note, kind);
  GetDesignElementTitle(note, DESIGN_TITLE_NO_ALIASES, title);
  NoteClose(note);
  return 0;
}

// The titles sorted, duplicates ignoring case dropped.
std::vector<CKRVString> SortTitles(std::vector<CKRVString> titles) {
  std::stable_sort(titles.begin(), titles.end(),
                   [](const CKRVString& a, const CKRVString& b) { return CompareNoCase(a, b) < 0; });
  titles.erase(std::unique(titles.begin(), titles.end(),
                           [](const CKRVString& a, const CKRVString& b) { return CompareNoCase(a, b) == 0; }),
               titles.end());
  return titles;
}

// Whether the note's earlier list is what sorting `titles` (distinct texts) gives: the same
// texts (compared in byte order, which needs no collation), each following the one before
// it. Sorted lists are unique, so this check stands in for the sort when the database's
// design did not change.
bool IsSortedListOf(const std::vector<std::string_view>& earlier, const std::vector<CKRVString>& titles) {
  if (earlier.size() != titles.size()) return false;
  std::vector<std::string_view> texts = earlier;
  std::sort(texts.begin(), texts.end());
  if (std::adjacent_find(texts.begin(), texts.end()) != texts.end()) return false;
  for (const CKRVString& title : titles)
    if (!std::binary_search(texts.begin(), texts.end(), std::string_view(title.GetText(), title.GetLength())))
      return false;
  for (size_t i = 1; i < earlier.size(); ++i)
    if (CompareNoCase(earlier[i - 1], earlier[i]) >= 0) return false;
  return true;
}

// The entries of the note's earlier text list, viewed in `value`; none unless it is one.
std::vector<std::string_view> EarlierList(NOTEHANDLE note, const char* itemName,
                                          std::unique_ptr<CKRVItemValue>* value) {
  std::vector<std::string_view> entries;
  if (ReadItemValue(note, itemName, nullptr, value) != 0 || !*value) return entries;
  const auto* list = dynamic_cast<const CKRVItemTextList*>(value->get());
  if (!list || list->GetEntryViews(entries) != 0) entries.clear();
  return entries;
}

}  // namespace

STATUS CollectDesignNamesCallback(void* context, const SEARCH_MATCH* match, const void* summary) {
  auto* search = static_cast<DesignNameSearch*>(context);
  if (match->MatchFlags & SEARCH_MATCH_DAMAGED) return 0;  // the scan names it
  DesignElementKind kind = DESIGN_KIND_NONE;
  CKRVString title;
  if (STATUS status = KindAndTitle(search->db, match, summary, &kind, &title)) return status;
  if (kind == DESIGN_KIND_V3_MACRO) kind = DESIGN_KIND_AGENT;
  if (kind == DESIGN_KIND_SHARED_FIELD && std::strcmp(title, TEMPLATE_BUILD_FIELD) == 0)
    search->templateBuildField = match->ID;
  if (search->seen[kind].emplace(title.GetText(), title.GetLength()).second)
    search->names[kind].push_back(std::move(title));
  return 0;
}



void WriteMappedProperty(NOTEHANDLE note, const char* itemName, DesignElementKind kind, const DesignNameMap& names) {
  const auto found = names.find(kind);
  if (found == names.end()) {
    DeleteItemAll(note, itemName);
    return;
  }
  // A single text item counts as no list: its one title sorts to the same list anyway.
  std::unique_ptr<CKRVItemValue> value;
  const std::vector<std::string_view> earlier = EarlierList(note, itemName, &value);
  DeleteItemAll(note, itemName);
  if (IsSortedListOf(earlier, found->second))
    WriteTextListFromViews(note, itemName, earlier);
  else
    WriteTextListFromList(note, itemName, SortTitles(found->second));
}
