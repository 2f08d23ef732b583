// Text-list item values (type 1281: a 16-bit count, the entries' 16-bit lengths, then their
// bytes): the list rewrite shared with the record rewriters, lists built from alias text,
// and the entries as strings.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemBinary.h"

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
};

// Rewrites list bytes (without their type word) into `out`: the whole list as one part of
// kind 6 under flag 0x800, otherwise entry by entry, each entry's length slot of the copied
// header set to the bytes written for it. A list whose counts do not fit its bytes gives
// the platform's status and appends nothing.
KRVSTATUS RewriteTextList(const void* list, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                          CKRVLocationPath* path, TextRewriteCallback callback, void* userData);

// The entries of a text-list item, or the one text of a text item; the list is emptied
// first; STATUS_ITEM_NOT_FOUND when the item cannot be read or is of another type.
KRVSTATUS ReadTextListItem(NOTEHANDLE note, const char* itemName, std::vector<CKRVString>& entries);
