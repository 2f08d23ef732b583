// The item rewrite driver: every piece of a value is collected first and written back only
// after the value delivered its last piece, so a failure in the middle writes nothing.
#include "design/itemvalues/RewriteNoteItem.h"

#include <cstring>
#include <deque>
#include <new>

#include "core/items/ItemInstances.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemCursor.h"
#include "design/itemvalues/ItemLSText.h"
#include "design/itemvalues/ItemMultiBinary.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/item.h"

namespace {

// What one call rewrites with: the caller's arguments and the piece buffer.
struct ItemRewrite {
  NOTEHANDLE note;
  const char* itemName;
  uint32_t flags;
  uint16_t readFlags;
  CKRVLocationPath* path;
  TextRewriteCallback callback;
  void* userData;
  CKRVGrowBuffer* piece;

  bool everyInstance;  // repeated items one instance at a time
  bool FindOnly() const { return (flags & REWRITE_FIND_ONLY) != 0; }
};

uint16_t ReadFlagsFor(uint32_t flags) {
  uint16_t readFlags = ITEM_READ_PLACEHOLDER;
  if (flags & REWRITE_TEXT_AS_SCRIPT) readFlags |= ITEM_READ_AS_LSTEXT;
  if (flags & REWRITE_TEXT_AS_OBJECT_CODE) readFlags |= ITEM_READ_TEXT_AS_LSOBJECT;
  if (flags & REWRITE_FORMULA_LIST) readFlags |= ITEM_READ_FIRST_INSTANCE;
  return readFlags;
}

// A copy of the piece buffer's bytes; an empty part when memory for the copy ran out.
std::unique_ptr<CKRVItemBinary> CopyPiece(uint16_t dataType, const CKRVGrowBuffer& piece) {
  std::unique_ptr<CKRVItemBinary> part(new (std::nothrow) CKRVItemBinary(dataType));
  if (part) part->SetData(piece.GetData(), piece.GetUsed());
  return part;
}

// The item blocks of every instance after the cursor's, in note order.
std::deque<BLOCKID> FurtherInstances(const ItemRewrite& rewrite, BLOCKID item) {
  std::deque<BLOCKID> blocks;
  const auto nameLength = static_cast<uint16_t>(std::strlen(rewrite.itemName));
  while (ItemInfoNext(rewrite.note, item, rewrite.itemName, nameLength, &item, nullptr, nullptr, nullptr) == 0)
    blocks.push_back(item);
  return blocks;
}

// Replaces the instance (or every instance) with the collected pieces.
KRVSTATUS WriteBack(const ItemRewrite& rewrite, CKRVItemCursor& cursor, CKRVItemMultiBinary& pieces) {
  const auto nameLength = static_cast<uint16_t>(std::strlen(rewrite.itemName));
  if (ItemInfo(rewrite.note, rewrite.itemName, nameLength, nullptr, nullptr, nullptr, nullptr) == 0) {
    const KRVSTATUS removed = rewrite.everyInstance ? ItemDeleteByBlock(rewrite.note, cursor.GetItemBlock())
                                                      : DeleteItemAll(rewrite.note, rewrite.itemName);
    if (removed) return removed;
  }
  if (KRVSTATUS status = pieces.WriteToNote(rewrite.note, rewrite.itemName, cursor.GetItemFlags())) return status;
  if (rewrite.flags & REWRITE_POST_PROCESS) {
    const uint16_t readFlags =
        rewrite.everyInstance ? rewrite.readFlags : static_cast<uint16_t>(rewrite.readFlags & ~ITEM_READ_FIRST_INSTANCE);
    if (KRVSTATUS status = cursor.Attach(rewrite.note, rewrite.itemName, readFlags)) return status;
    cursor.NormaliseComposite();
    cursor.Store();
  }
  if ((rewrite.flags & REWRITE_REMOVE_EMPTY) && pieces.GetTotalLength() == 0)
    return DeleteItemAll(rewrite.note, rewrite.itemName);
  return 0;
}

// Rewrites the cursor's value piece by piece and writes it back.
KRVSTATUS RewriteInstance(const ItemRewrite& rewrite, CKRVItemCursor& cursor) {
  CKRVItemValue* value = cursor.GetValue();
  if (!value) return MSG_OUT_OF_MEMORY;
  CKRVItemMultiBinary pieces;
  void* state = nullptr;
  KRVSTATUS status = 0;
  bool copyFailed = false;  // the value still delivers its last piece, so that it frees its state
  do {
    rewrite.piece->SetUsed(0);
    status = value->Rewrite(rewrite.flags, rewrite.piece, rewrite.path, rewrite.callback, rewrite.userData, &state);
    if (status == 0 && !rewrite.FindOnly() && !copyFailed) {
      std::unique_ptr<CKRVItemBinary> part = CopyPiece(value->GetItemType(), *rewrite.piece);
      copyFailed = !part;
      if (part) pieces.AddPart(std::move(part));
    }
  } while (status == 0 && state);
  if (status == 0 && copyFailed) return MSG_OUT_OF_MEMORY;
  if (status == MSG_REMOVE_ITEM) return DeleteItemAll(rewrite.note, rewrite.itemName);
  if (status == MSG_ITEM_UNCHANGED) return 0;
  if (status || rewrite.FindOnly()) return status;
  return WriteBack(rewrite, cursor, pieces);
}

// Values read from every instance of their name stand for the whole item, so they replace
// every instance even in every-instance mode (else the item would be written twice).
bool HoldsEveryInstance(const CKRVItemValue* value) {
  return dynamic_cast<const CKRVItemComposite*>(value) || dynamic_cast<const CKRVItemLSText*>(value);
}

KRVSTATUS RewriteAttached(ItemRewrite& rewrite, CKRVItemCursor& cursor) {
  rewrite.everyInstance = (rewrite.flags & REWRITE_FORMULA_LIST) && !HoldsEveryInstance(cursor.GetValue());
  std::deque<BLOCKID> queue;
  if (rewrite.everyInstance) queue = FurtherInstances(rewrite, cursor.GetItemBlock());
  for (;;) {
    if (KRVSTATUS status = RewriteInstance(rewrite, cursor)) return status;
    if (!rewrite.everyInstance || queue.empty()) return 0;
    cursor.SetItemBlock(queue.front());
    queue.pop_front();
    if (KRVSTATUS status = cursor.Load(rewrite.note, rewrite.itemName, rewrite.readFlags)) return status;
  }
}

}  // namespace

KRVSTATUS RewriteNoteItem(NOTEHANDLE note, const char* itemName, uint32_t flags, CKRVLocationPath* path,
                          TextRewriteCallback callback, void* userData) {
  CKRVGrowBuffer piece;
  if (piece.InitFixed(ITEM_PIECE_MAX)) return MSG_OUT_OF_MEMORY;
  if (path && path->GetDepth()) path->SetTopPinned(true);

  ItemRewrite rewrite{note, itemName, flags, ReadFlagsFor(flags), path, callback, userData, &piece, false};
  CKRVItemCursor cursor;
  KRVSTATUS status = cursor.Attach(note, itemName, rewrite.readFlags);
  if (path) path->SetItemName(itemName);
  if (status == 0) status = RewriteAttached(rewrite, cursor);

  if (path) {
    path->Unwind();
    if (path->GetDepth()) path->SetTopPinned(false);
    path->SetItemName("");
  }
  return status;
}
