// The node-data base: default operations, the comparison by children, the child keys and
// the sort of a child list.
#include "compare/nodes/DIFFNodeData.h"

#include <algorithm>
#include <cstring>

#include "compare/diff/LineDiff.h"
#include "compare/filters/FilterSet.h"
#include "compare/formatters/FormatterMessages.h"
#include "compare/options/CompareOptions.h"
#include "core/string/WideText.h"
#include "rivov/note.h"

namespace {
// Registered here, where every user of node data links them in.
const CKRVMessageTableRegistrar g_formatterEnglish(g_FormatterMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_formatterJapanese(g_FormatterMessages, MESSAGE_LANGUAGE_JAPANESE);
}  // namespace

// A child copies the handles as they are at construction. A handle the parent gets or drops later
// does not reach it, so the parent has to open its note before it builds children.
CDIFFNodeData::CDIFFNodeData(CDIFFNodeData* parent) : m_parent(parent) {
  if (parent) {
    m_db = parent->GetDbHandle();
    m_note = parent->GetNoteHandle();
  }
}

void CDIFFNodeData::GetDisplayText(std::u16string& out) const {
  const char* text = m_key.GetText();
  const char* lineFeed = std::strchr(text, '\n');
  // Without a line feed the whole key is shown; the key "Title\nx" shows as "Title".
  const size_t length = lineFeed ? static_cast<size_t>(lineFeed - text) : m_key.GetLength();
  out = TextToWideString(text, static_cast<int32_t>(length));
}

char* CDIFFNodeData::CopyName(char* buffer, size_t size) const {
  // With size 0 even the terminator would not fit, so the buffer is left untouched.
  if (size > 0) buffer[0] = '\0';
  return buffer;
}

void CDIFFNodeData::BuildChildren(NodeDataList&, int32_t) {}

KRVSTATUS CDIFFNodeData::LoadDesignElement(CDC*, CKRVEditor** editor) {
  *editor = nullptr;
  return 0;
}

std::array<uint8_t, 16> CDIFFNodeData::GetReserved16() const {
  std::array<uint8_t, 16> unid{};
  ORIGINATORID originator{};
  // The first 16 bytes of the originator id are the universal id. If the header read fails, the
  // zeros set above are returned.
  if (m_note && NoteHeaderGet(m_note, NOTE_FIELD_OID, &originator) == NOERROR)
    std::memcpy(unid.data(), &originator, unid.size());
  return unid;
}

void CDIFFNodeData::GetPropertyLines(std::vector<const char*>& lines) { lines.clear(); }

void CDIFFNodeData::ReleasePropertyLines(std::vector<const char*>& lines) {
  lines.clear();
  m_lines.Clear();
}

// A node passes when it does not use the record filter or when its data type and signature have no
// filter entry. Hiding it takes an entry that is found and marked excluded.
bool CDIFFNodeData::PassesFilter() const {
  if (!m_recordFilter) return true;
  const CDIFFCDFilterNode* entry = FindFilterEntry(GetFilterSet(), m_dataType, m_signature);
  return !entry || !entry->IsExcluded();
}

void CDIFFNodeData::Compare(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) {
  const int32_t kind = GetKind();
  const int32_t otherKind = other->GetKind();
  // This state stays when both sides expand on insert, when both are databases, or when either
  // side skips comparison. Missing sides are tested before unequal kinds; otherwise a missing side
  // would be reported as merely different.
  int32_t state = COMPARE_STATE_NOT_COMPARED;
  if (kind == NODE_KIND_MISSING)
    state = COMPARE_STATE_MISSING_HERE;
  else if (otherKind == NODE_KIND_MISSING)
    state = COMPARE_STATE_ONLY_HERE;
  else if (kind != otherKind)
    state = COMPARE_STATE_DIFFERENT;
  else if (!(ExpandsOnInsert() && other->ExpandsOnInsert()) && kind != NODE_KIND_DATABASE && !SkipsCompare() &&
           !other->SkipsCompare())
    return CompareContents(other, exact, significant, flags);
  *exact = state;
  *significant = state;
}

namespace {

// Folds a child's state into the running one: not compared wins over different.
void FoldChildState(int32_t child, int32_t* state) {
  if (child == COMPARE_STATE_NOT_COMPARED)
    *state = COMPARE_STATE_NOT_COMPARED;
  else if (child != COMPARE_STATE_SAME)
    *state = COMPARE_STATE_DIFFERENT;
}

// An unmatched child: a difference, significant when it passes the filter.
void CountUnmatched(const CDIFFNodeData& child, int32_t* exact, int32_t* significant) {
  *exact = COMPARE_STATE_DIFFERENT;
  // The exact state has already been set, so a filtered-out child still shows up there.
  if (child.PassesFilter()) *significant = COMPARE_STATE_DIFFERENT;
}

}  // namespace

void CDIFFNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t flags) {
  *exact = COMPARE_STATE_SAME;
  *significant = COMPARE_STATE_SAME;
  // Here the caller takes the state from the children in the tree, so both results stay at "same"
  // and no children are built.
  if (flags & COMPARE_FLAG_CHILDREN_IN_TREE) return;
  NodeDataList mine, theirs;
  BuildChildren(mine, 0);
  other->BuildChildren(theirs, 0);
  std::vector<const char*> myKeys, theirKeys;
  // Matching uses the whole key, including the part after the first line feed that the display
  // text leaves out.
  CollectChildKeys(mine, myKeys);
  CollectChildKeys(theirs, theirKeys);
  std::vector<MatchingBlock> blocks;
  DiffLines(myKeys.data(), static_cast<int32_t>(myKeys.size()), theirKeys.data(),
            static_cast<int32_t>(theirKeys.size()), blocks, GetCompareOptions().GetWhitespaceMode());
  // An empty block at the ends of both lists makes the loop count trailing unmatched children as
  // well. For keys A, B, C against A, C with blocks {0,0,1} and {2,1,1}, B is counted before the
  // second block, and the closing {3,2,0} finds nothing left.
  blocks.push_back({static_cast<int32_t>(mine.size()), static_cast<int32_t>(theirs.size()), 0});
  int32_t i = 0, j = 0;
  for (const MatchingBlock& block : blocks) {
    // A significant difference ends the work. A difference in the exact state alone does not,
    // because a later child may still be significant.
    if (*significant != COMPARE_STATE_SAME) break;
    for (; i < block.startA; ++i) CountUnmatched(*mine[i], exact, significant);
    for (; j < block.startB; ++j) CountUnmatched(*theirs[j], exact, significant);
    for (int32_t k = 0; k < block.length && *significant == COMPARE_STATE_SAME; ++k, ++i, ++j) {
      int32_t childExact = 0, childSignificant = 0;
      // Flags 0 makes the pair build and compare its own children instead of relying on the tree.
      mine[i]->Compare(theirs[j].get(), &childExact, &childSignificant, 0);
      FoldChildState(childExact, exact);
      // One side passing its filter is enough for the pair to count.
      if (mine[i]->PassesFilter() || theirs[j]->PassesFilter()) FoldChildState(childSignificant, significant);
    }
    i = block.startA + block.length;
    j = block.startB + block.length;
  }
  // The children hold copies of the note handles, so they are destroyed before the notes are
  // closed.
  mine.clear();
  theirs.clear();
  ReleaseNote();
  other->ReleaseNote();
}

void CDIFFNodeData::CollectChildKeys(const NodeDataList& children, std::vector<const char*>& keys) {
  keys.clear();
  keys.reserve(children.size());
  for (const auto& child : children) keys.push_back(child->GetKey().GetText());
}

// Returns the first term of 1, 4, 13, 40 that lies above a ninth of the count: 100 children give
// 11 and so a gap of 13, and 9 give 1 and so a gap of 4. Integer division by 3 then walks the same
// terms back, 13, 4, 1, 0, and the sort ends at 0.
size_t CDIFFNodeData::FirstSortGap(size_t count) {
  const size_t ninth = count / 9;
  if (ninth < 1) return 1;
  size_t gap = 1;
  while (gap <= ninth) gap = 3 * gap + 1;
  return gap;
}

void CDIFFNodeData::SortNodeDataList(NodeDataList& children) {
  // The display texts are made once and moved in step with the children; texts[k] must keep
  // belonging to children[k]. Children with equal texts may change their relative order.
  std::vector<std::u16string> texts(children.size());
  for (size_t k = 0; k < children.size(); ++k) children[k]->GetDisplayText(texts[k]);
  // std::u16string compares code unit by code unit, which is the order wanted.
  for (size_t gap = FirstSortGap(children.size()); gap > 0; gap /= 3) {
    for (size_t k = gap; k < children.size(); ++k) {
      auto child = std::move(children[k]);
      std::u16string text = std::move(texts[k]);
      size_t at = k;
      for (; at >= gap && texts[at - gap] > text; at -= gap) {
        children[at] = std::move(children[at - gap]);
        texts[at] = std::move(texts[at - gap]);
      }
      children[at] = std::move(child);
      texts[at] = std::move(text);
    }
  }
}
