// The item node-data base: naming, the filter flag, the instance-by-instance comparison,
// the header and hex-dump lines, and the item merge and delete.
#include "compare/nodes/DIFFItemNodeData.h"

#include <cstring>
#include <string>

#include "compare/diff/NormalizeWhitespace.h"
#include "compare/filters/FilterSet.h"
#include "compare/nodes/ItemMessages.h"
#include "compare/options/CompareOptions.h"
#include "core/items/ItemInstances.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "rivov/item.h"
#include "rivov/status.h"

namespace {
// Registered here, where every user of item node data links them in.
const CKRVMessageTableRegistrar g_itemEnglish(g_ItemMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_itemJapanese(g_ItemMessages, MESSAGE_LANGUAGE_JAPANESE);

// The text the type path and the caption put in front of the name.
constexpr char ITEM_TYPE_PATH_PREFIX[] = "Item/";

// One round of the base comparison: equal bytes after the type word, or texts equal once
// their white space is normalised by the options' mode (the significant state only). Texts
// of different lengths still go through the normalised comparison: blanks make the
// difference.
void CompareValueBytes(const ItemInstance& mine, const ItemInstance& theirs, int32_t* exact, int32_t* significant) {
  if (!SameBodies(mine, theirs)) {
    *exact = COMPARE_STATE_DIFFERENT;
    *significant = COMPARE_STATE_DIFFERENT;
  }
  const int mode = GetCompareOptions().GetWhitespaceMode();
  if (mode == 0 || theirs.type != TYPE_TEXT) return;
  std::string left, right;
  AppendNormalizedText(reinterpret_cast<const char*>(mine.Body()), mine.BodyLength(), mode, left);
  AppendNormalizedText(reinterpret_cast<const char*>(theirs.Body()), theirs.BodyLength(), mode, right);
  if (SameText(left.data(), static_cast<uint32_t>(left.size()), right.data(), static_cast<uint32_t>(right.size()),
               COMPARE_TEXT_EXACT))
    *significant = COMPARE_STATE_SAME;
}

// The name an item merge deletes in the target note: the target item's own stored name
// when the target is an item, else this side's.
const CKRVString& TargetItemName(CDIFFNodeData* target, const CKRVString& own) {
  if (target->GetKind() != NODE_KIND_ITEM) return own;
  return static_cast<CDIFFItemNodeData*>(target)->GetName();
}

}  // namespace

bool PassesItemFilters(const CKRVString& name) {
  const CDIFFFilterNode* filter = GetFilterSet().FindItemFilter(name);
  return !filter || !filter->IsExcluded();
}

CDIFFItemNodeData::CDIFFItemNodeData(NOTEHANDLE note, const char* name, const BLOCKID* item)
    : m_name(name), m_upperName(m_name.ToUpper()), m_hasItem(item != nullptr) {
  if (item) m_item = *item;
  m_note = note;
  const std::string key = std::string(m_name.GetText()) + "\n" + m_upperName.GetText();
  m_key.Assign(key.data(), key.size());
  UpdateFilterFlag();
}

char* CDIFFItemNodeData::CopyName(char* buffer, size_t size) const {
  if (size == 0) return buffer;
  const size_t length = m_upperName.GetLength();
  if (length < size)
    std::memcpy(buffer, m_upperName.GetText(), length + 1);
  else
    buffer[0] = '\0';
  return buffer;
}

void CDIFFItemNodeData::GetTypePath(CKRVString& path) const { path.AssignConcat(ITEM_TYPE_PATH_PREFIX, m_upperName); }

void CDIFFItemNodeData::GetCaption(CKRVString& caption) const {
  CKRVString label;
  LoadMessageString(MSG_ITEM, &label);
  const std::string text = std::string(label.GetText()) + ": " + m_name.GetText();
  caption.Assign(text.data(), text.size());
}

void CDIFFItemNodeData::UpdateFilterFlag() {
  if (!PassesItemFilters(m_upperName)) {
    m_passesFilter = false;
    return;
  }
  BLOCKID block{};
  if (ItemInfo(m_note, m_name.GetText(), ItemNameLength(m_name.GetText()), &block, nullptr, nullptr, nullptr)) {
    m_passesFilter = true;
    return;
  }
  uint16_t flags = 0, type = 0;
  ItemQuery(m_note, block, nullptr, 0, nullptr, &flags, &type, nullptr, nullptr);
  if ((flags & ITEM_PLACEHOLDER) || type == TYPE_COLLATION || type == TYPE_LSOBJECT)
    m_passesFilter = false;
  else if (flags & ITEM_SUMMARY)
    m_passesFilter = true;
  else
    m_passesFilter = type != TYPE_NUMBER && type != TYPE_TIME;
}

void CDIFFItemNodeData::CompareInstances(const CDIFFItemNodeData& other, int32_t* exact, int32_t* significant,
                                         RoundCompare compareValues) const {
  *exact = COMPARE_STATE_SAME;
  *significant = COMPARE_STATE_SAME;
  ItemInstance mine, theirs;
  bool first = true;
  while (*significant == COMPARE_STATE_SAME) {
    const KRVSTATUS myStatus = ReadItemInstance(m_note, m_name, first ? nullptr : &mine.block, mine);
    const KRVSTATUS theirStatus = ReadItemInstance(other.m_note, other.m_name, first ? nullptr : &theirs.block, theirs);
    first = false;
    if (myStatus != theirStatus) {
      *exact = *significant = COMPARE_STATE_DIFFERENT;
      return;
    }
    if (myStatus) return;  // both ended alike
    compareValues(mine, theirs, exact, significant);
    if (m_hasItem) return;
  }
}

void CDIFFItemNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  CompareInstances(*static_cast<CDIFFItemNodeData*>(other), exact, significant, CompareValueBytes);
}

KRVSTATUS CDIFFItemNodeData::ShownBlock(BLOCKID* block) const {
  if (!m_hasItem) return ItemInfo(m_note, m_name.GetText(), ItemNameLength(m_name.GetText()), block, nullptr, nullptr, nullptr);
  *block = m_item;
  return 0;
}

KRVSTATUS CDIFFItemNodeData::ReadShownInstance(ItemInstance& instance) const {
  BLOCKID block{};
  if (const KRVSTATUS status = ShownBlock(&block)) return status;
  return ReadItemInstanceAt(m_note, block, instance);
}

void CDIFFItemNodeData::AddItemHeaderLines() {
  m_lines.AddProperty(MSG_ITEM_NAME, m_upperName.GetText());
  uint16_t type = 0;
  if (ItemInfo(m_note, m_name.GetText(), ItemNameLength(m_name.GetText()), nullptr, &type, nullptr, nullptr) == 0)
    AddPropertyDataType(MSG_ITEM_DATA_TYPE, type);
}

void CDIFFItemNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  if (WritesHeaderLines()) AddItemHeaderLines();
  ItemInstance instance;
  if (ReadShownInstance(instance) == 0) AddValueLines(instance);
  lines = m_lines.HandOut();
}

void CDIFFItemNodeData::AddValueLines(const ItemInstance& instance) {
  CKRVRecordReader reader(instance.Body(), instance.BodyLength());
  AddPropertyHexDump(MSG_ITEM_VALUE, reader, static_cast<uint16_t>(instance.BodyLength()));
}

KRVSTATUS CDIFFItemNodeData::SaveChangedNote(CDIFFNodeData* holder, NOTEHANDLE note) {
  const NOTEHANDLE opened = note;
  const KRVSTATUS status = UpdateNote(&note, true);
  // A failed compile hands back a new handle for the restored note: its holders take it.
  if (note != opened)
    for (CDIFFNodeData* node = holder; node; node = node->m_parent)
      if (node->GetNoteHandle() == opened) node->SetNoteHandle(note);
  return status;
}

KRVSTATUS CDIFFItemNodeData::MergeToOther(CDIFFNodeData* target, uint8_t) {
  const NOTEHANDLE targetNote = target->GetNoteHandle();
  if (!targetNote) return MSG_NOTHING_MERGED;
  if (const KRVSTATUS status = DeleteItemAll(targetNote, TargetItemName(target, m_name))) return status;
  if (const KRVSTATUS status = CopyItemAll(m_note, targetNote, m_name)) return status;
  return SaveChangedNote(target, targetNote);
}

KRVSTATUS CDIFFItemNodeData::DeleteOnThisSide(int32_t) {
  if (const KRVSTATUS status = DeleteItemAll(m_note, m_name)) return status;
  return SaveChangedNote(this, m_note);
}
