// Pairs: insertion, the two states, expansion into child pairs and what the trees show.
#include "compare/pairs/DIFFNode.h"

#include <algorithm>

#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/options/CompareOptions.h"
#include "compare/options/ExpertMode.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/trees/TreeImages.h"

CDIFFNode::CDIFFNode(std::unique_ptr<CDIFFNodeData> left, std::unique_ptr<CDIFFNodeData> right)
    : m_left(std::move(left)), m_right(std::move(right)) {}

bool CDIFFNode::ExpandsAtInsert() const { return m_left->ExpandsOnInsert() && m_right->ExpandsOnInsert(); }

// Null also for a pair that has not been inserted yet, as it has no tree node.
CDIFFNode* CDIFFNode::GetParentPair() const {
  return m_treeNode && m_treeNode->parent ? PairOfNode(m_treeNode->parent) : nullptr;
}

// Inserting and expanding build and compare whole subtrees: the settings file is read once
// for each.
ATreeNode* CDIFFNode::InsertTreeItem(CDIFFParentTree* session, ATreeNode* parent) {
  // Expand and the child pairs' own insertions make nested runs, which reuse the value read here.
  const ExpertModeRun expertMode;
  TVITEMW item{};
  item.mask = TVIF_PARAM;
  // PairOfNode gets the pair back from this field, so every node of the session tree must carry
  // its pair here.
  item.lParam = reinterpret_cast<LPARAM>(this);
  // Must be stored before Expand, which inserts the child pairs below m_treeNode.
  m_treeNode = session->NewNode(parent ? reinterpret_cast<HTREEITEM>(parent) : TVI_ROOT, TVI_LAST, &item);
  if (ExpandsAtInsert()) {
    // Children first: ResolveStates may have to derive the states from them.
    Expand(session);
    ResolveStates(session);
  } else if (m_left->GetKind() == NODE_KIND_DATABASE && m_right->GetKind() == NODE_KIND_DATABASE) {
    // Children built for the state only; they are built again when the pair is opened.
    Expand(session);
    // The states have to be taken while the children exist, so this stands between building and
    // deleting them.
    ResolveStates(session);
    session->DeleteChildren(m_treeNode);
  } else {
    CompareAtInsert(session);
  }
  return m_treeNode;
}

void CDIFFNode::CompareAtInsert(CDIFFParentTree* session) {
  // COMPARE_FLAG_CHILDREN_IN_TREE is left out, as no child pairs have been built at this point.
  m_left->Compare(m_right.get(), &m_exact, &m_significant, session->SessionCompareFlags());
}

void CDIFFNode::ResolveStates(CDIFFParentTree* session) {
  m_left->Compare(m_right.get(), &m_exact, &m_significant,
                  COMPARE_FLAG_CHILDREN_IN_TREE | session->SessionCompareFlags());
  // An answer from the payloads themselves is final; the children are asked just when the
  // significant state is left open.
  if (m_significant != COMPARE_STATE_NOT_COMPARED) return;
  // Both start as same and can only be lowered by a child, so a pair without children ends as
  // identical.
  m_exact = COMPARE_STATE_SAME;
  m_significant = COMPARE_STATE_SAME;
  // Ends at the first child that settles the significant state; the children after it are not
  // looked at for the exact state either.
  for (ATreeNode* node = m_treeNode->firstChild; node && m_significant == COMPARE_STATE_SAME; node = node->next) {
    const CDIFFNode* child = PairOfNode(node);
    // The first child that is not the same settles the exact state, and later children do not
    // change it.
    if (m_exact == COMPARE_STATE_SAME && child->m_exact == COMPARE_STATE_NOT_COMPARED)
      m_exact = COMPARE_STATE_NOT_COMPARED;
    else if (m_exact == COMPARE_STATE_SAME && child->m_exact != COMPARE_STATE_SAME)
      m_exact = COMPARE_STATE_DIFFERENT;
    // This test stands after the exact state and before the significant one: a differing child
    // that neither side's filter passes makes the pair differ exactly but leaves it significantly
    // the same.
    if (!child->m_left->PassesFilter() && !child->m_right->PassesFilter()) continue;
    if (child->m_significant == COMPARE_STATE_NOT_COMPARED)
      m_significant = COMPARE_STATE_NOT_COMPARED;
    else if (child->m_significant != COMPARE_STATE_SAME)
      m_significant = COMPARE_STATE_DIFFERENT;
  }
}

void CDIFFNode::Expand(CDIFFParentTree* session) {
  CWaitCursor wait;
  const ExpertModeRun expertMode;
  if (!m_left->HasChildren() && !m_right->HasChildren()) return;
  NodeDataList leftChildren, rightChildren;
  m_left->BuildChildren(leftChildren, 0);
  m_right->BuildChildren(rightChildren, 0);
  // The blocks index these key lists, and BuildChildren uses the same numbers for the child lists,
  // so there must be one key per child in the same order.
  std::vector<const char*> leftKeys, rightKeys;
  CDIFFNodeData::CollectChildKeys(leftChildren, leftKeys);
  CDIFFNodeData::CollectChildKeys(rightChildren, rightKeys);
  std::vector<MatchingBlock> blocks;
  DiffLines(leftKeys.data(), static_cast<int32_t>(leftKeys.size()), rightKeys.data(),
            static_cast<int32_t>(rightKeys.size()), blocks, GetCompareOptions().GetWhitespaceMode());
  // The closing block has length 0 and stands at the ends of both lists; without it, children
  // after the last match would get no pair.
  blocks.push_back({static_cast<int32_t>(leftChildren.size()), static_cast<int32_t>(rightChildren.size()), 0});
  BuildChildren(session, blocks, leftChildren, rightChildren);
}

namespace {

// Matched pairs open their notes as they are inserted: the notes of this many pairs are
// opened ahead of them at a time.
constexpr int32_t PAIRS_OPENED_AHEAD = 64;

// Opens the notes of the `count` matched pairs from `left[i]` and `right[j]`.
void OpenNotesAhead(const NodeDataList& left, const NodeDataList& right, size_t i, size_t j, int32_t count) {
  std::vector<CDIFFNodeData*> nodes;
  for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
    // Just pairs with a note on both sides are opened ahead; other kinds are passed over.
    if (left[i + k]->GetKind() != NODE_KIND_NOTE || right[j + k]->GetKind() != NODE_KIND_NOTE) continue;
    nodes.push_back(left[i + k].get());
    nodes.push_back(right[j + k].get());
  }
  CDIFFNoteNodeData::OpenAhead(nodes);
}

}  // namespace

// Before each block the unmatched children are paired with a missing side, left ones first, then
// the block's matches are paired. With left A B C and right A C D the blocks are (0,0,1), (2,1,1)
// and the closing (3,3,0): the pairs become A–A, B–missing, C–C, missing–D, in that order.
void CDIFFNode::BuildChildren(CDIFFParentTree* session, const std::vector<MatchingBlock>& blocks,
                              NodeDataList& leftChildren, NodeDataList& rightChildren) {
  auto insert = [&](std::unique_ptr<CDIFFNodeData> left, std::unique_ptr<CDIFFNodeData> right) {
    // The new pair is owned by its tree node from here on.
    (new CDIFFNode(std::move(left), std::move(right)))->InsertTreeItem(session, m_treeNode);
  };
  size_t i = 0, j = 0;
  for (const MatchingBlock& block : blocks) {
    for (; i < static_cast<size_t>(block.startA); ++i)
      insert(std::move(leftChildren[i]), std::make_unique<CDIFFNullNodeData>(m_right.get()));
    for (; j < static_cast<size_t>(block.startB); ++j)
      insert(std::make_unique<CDIFFNullNodeData>(m_left.get()), std::move(rightChildren[j]));
    for (int32_t k = 0; k < block.length; ++k, ++i, ++j) {
      // Runs before the payloads of the batch are moved out of the lists, because OpenNotesAhead
      // still reads them there. A block of 150 matches is opened as 64, 64 and 22, at k = 0, 64
      // and 128.
      if (k % PAIRS_OPENED_AHEAD == 0)
        OpenNotesAhead(leftChildren, rightChildren, i, j, std::min(PAIRS_OPENED_AHEAD, block.length - k));
      insert(std::move(leftChildren[i]), std::move(rightChildren[j]));
    }
  }
}

bool CDIFFNode::OnStateChanging(UINT mode, CDIFFParentTree* session) {
  // TVE_TOGGLE holds both bits and is therefore taken as an expansion.
  if (mode & TVE_EXPAND) {
    // The children were built at insertion; expanding here would append a second set.
    if (ExpandsAtInsert()) return true;
    Expand(session);
    return false;
  }
  if (mode & TVE_COLLAPSE) {
    if (ExpandsAtInsert()) return true;
    // Collapsing lets both sides release their notes; pairs that expand at insertion returned
    // above and keep theirs.
    m_left->ReleaseNote();
    m_right->ReleaseNote();
  }
  return false;
}

bool CDIFFNode::IsShown(const CompareOptions& options) const {
  const uint32_t display = options.m_displayFlags;
  const bool smart = (display & DISPLAY_SMART_FILTER) != 0;
  // A pair that was not compared does not count as identical, so hiding identical pairs leaves it
  // visible.
  const bool identical = (smart ? m_significant : m_exact) == COMPARE_STATE_SAME;
  const bool passes = m_left->PassesFilter() || m_right->PassesFilter();
  auto isNoteLike = [](const CDIFFNodeData& side) {
    return side.GetKind() == NODE_KIND_NOTE || side.GetKind() == NODE_KIND_PLAIN;
  };
  const bool leftMissing = m_left->GetKind() == NODE_KIND_MISSING;
  const bool rightMissing = m_right->GetKind() == NODE_KIND_MISSING;
  // Exactly one side is missing, and the side that exists is a note or of the plain kind.
  const bool oneSidedNote =
      leftMissing != rightMissing && isNoteLike(leftMissing ? *m_right : *m_left);
  if ((display & DISPLAY_HIDE_IDENTICAL) && identical) return false;
  // One passing side is enough to keep the pair, and the filter matters just in smart mode.
  if (smart && !passes) return false;
  if ((display & DISPLAY_HIDE_UNIQUE_NOTES) && oneSidedNote) return false;
  return true;
}

HTREEITEM CDIFFNode::InsertSideItem(CTreeCtrl* tree, bool leftSide, HTREEITEM parent) {
  std::u16string text;
  Side(leftSide).GetDisplayText(text);
  const int image = KindImageOf(Side(leftSide));
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_PARAM;
  // The local text needs to live just until InsertItem returns, because the tree control copies
  // it.
  insert.item.pszText = reinterpret_cast<LPWSTR>(text.data());
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  // The exact state, not the significant one, picks the state image.
  insert.item.state = INDEXTOSTATEIMAGEMASK(static_cast<UINT>(m_exact));
  insert.item.stateMask = TVIS_STATEIMAGEMASK;
  // The control asks for the presence of children when it draws the item, so the item can be
  // inserted before they are known.
  insert.item.cChildren = I_CHILDRENCALLBACK;
  // Both sides' items carry the same pair, so either tree leads back to it.
  insert.item.lParam = reinterpret_cast<LPARAM>(this);
  return SideItem(leftSide) = tree->InsertItem(&insert);
}
