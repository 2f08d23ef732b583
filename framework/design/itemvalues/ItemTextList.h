// Text-list item values (type 1281: a 16-bit count, the entries' 16-bit lengths, then their
// bytes): the list rewrite shared with the record rewriters, lists built from alias text,
// and the entries as strings.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemBinary.h"
#include "richtext/rewrite/TextListRewrite.h"

// The "|"-separated names of an alias text, blanks around each name dropped, in order.
std::vector<std::string_view> AliasEntries(const char* aliasText);

class CKRVItemTextList : public CKRVItemBinary {
 public:
  CKRVItemTextList() : CKRVItemBinary(TYPE_TEXT_LIST) {}

  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;

  // Makes the value a list of the "|"-separated names of an alias text, blanks around each
  // name dropped; the value stays empty when the list cannot be built.
  void FromAliasText(const char* aliasText);
  // The entries in order; the list is emptied first.
  KRVSTATUS GetEntries(std::vector<CKRVString>& entries) const;
  // The same, each entry a view of the value's bytes.
  KRVSTATUS GetEntryViews(std::vector<std::string_view>& entries) const;
};

// The entries of a text-list item, or the one text of a text item; the list is emptied
// first; STATUS_ITEM_NOT_FOUND when the item cannot be read or is of another type.
KRVSTATUS ReadTextListItem(NOTEHANDLE note, const char* itemName, std::vector<CKRVString>& entries);
