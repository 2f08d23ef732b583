// The session's pair tree: pairs live and die with their nodes, and RefreshPairs brings two
// changed pairs and their ancestors up to date.
#include "compare/pairs/DIFFParentTree.h"

CDIFFParentTree::CDIFFParentTree() = default;

CDIFFParentTree::~CDIFFParentTree() { DeleteNode(TVI_ROOT); }

uint32_t CDIFFParentTree::SessionCompareFlags() const {
  uint32_t flags = 0;
  if (m_sessionFlags & SESSION_FLAG_COMPARE_200) flags |= COMPARE_FLAG_SESSION_200;
  if (m_sessionFlags & SESSION_FLAG_COMPARE_100) flags |= COMPARE_FLAG_SESSION_100;
  return flags;
}

BOOL CDIFFParentTree::OnItemExpanding(UINT action, TVITEMW* item) {
  CDIFFNode* pair = reinterpret_cast<CDIFFNode*>(item->lParam);
  return pair && pair->OnStateChanging(action, this);
}

void CDIFFParentTree::OnDeleteNode(ATreeNode* node) {
  delete PairOfNode(node);
  node->item.lParam = 0;
}

void CDIFFParentTree::DeleteChildren(ATreeNode* node) {
  ATreeNode* owner = node ? node : Root();
  while (ATreeNode* child = owner->firstChild) {
    DeleteChildren(child);
    DeleteNode(reinterpret_cast<HTREEITEM>(child));
  }
}

CDIFFParentTree::Refresh CDIFFParentTree::RefreshPair(CDIFFNode* pair, CTreeCtrl* leftTree, CTreeCtrl* rightTree,
                                                      bool rebuild) {
  if (pair->m_left->GetKind() == NODE_KIND_MISSING && pair->m_right->GetKind() == NODE_KIND_MISSING) {
    if (leftTree && pair->m_leftItem) leftTree->DeleteItem(pair->m_leftItem);
    if (rightTree && pair->m_rightItem) rightTree->DeleteItem(pair->m_rightItem);
    DeleteNode(reinterpret_cast<HTREEITEM>(pair->m_treeNode));  // deletes the pair
    return Refresh::Deleted;
  }
  if (pair->ExpandsAtInsert()) {
    pair->ResolveStates(this);
  } else if (rebuild && pair->m_treeNode->firstChild) {
    DeleteChildren(pair->m_treeNode);
    pair->m_left->ReleaseNote();
    pair->m_right->ReleaseNote();
    pair->Expand(this);
    return Refresh::Rebuilt;
  } else {
    pair->CompareAtInsert(this);
  }
  return Refresh::Kept;
}

// Both parents are taken before anything is deleted, and a pair deleted or rebuilt away
// with the other is not handled again: its chain continues with the other's.
void CDIFFParentTree::RefreshPairs(CDIFFNode* a, CDIFFNode* b, CTreeCtrl* leftTree, CTreeCtrl* rightTree,
                                   bool rebuild) {
  while (a && b) {
    CDIFFNode* parentA = a->GetParentPair();
    CDIFFNode* parentB = b->GetParentPair();
    const bool bUnderA = IsAtOrBelow(b, a);
    const bool aUnderB = IsAtOrBelow(a, b);
    const Refresh refreshedA = RefreshPair(a, leftTree, rightTree, rebuild);
    if (refreshedA != Refresh::Kept && bUnderA) {
      parentB = parentA;
    } else if (refreshedA != Refresh::Rebuilt && b != a) {
      if (RefreshPair(b, leftTree, rightTree, rebuild) != Refresh::Kept && aUnderB) parentA = parentB;
    }
    if (!parentA || !parentB) break;
    a = parentA;
    b = parentB;
  }
}
