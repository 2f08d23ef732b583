// CNOLVAUITree: the main window's categorised view of the design elements: the database
// at the root, one node per kind of element below it and the elements under their kind,
// each with a check box. A check carries to the node's whole subtree and up to every
// ancestor whose children are all checked; the nodes draw in their element's font. An
// element node's label is asked for when it is shown.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "afxcmn.h"
#include "core/string/KRVString.h"
#include "nolva/elements/ElementDrawing.h"
#include "nolva/elements/ElementNameOrder.h"
#include "nolva/elements/ElementRow.h"

// The item data of every node but the root: a kind's category or an element (whose row
// the list owns).
class ANOLVAUITreeNode {
 public:
  enum Type : int { CATEGORY = 0, ELEMENT = 1 };
  ANOLVAUITreeNode(Type type, DesignElementKind kind, ElementRow* row, CKRVString displayName)
      : m_type(type), m_kind(kind), m_row(row), m_displayName(std::move(displayName)) {}
  virtual ~ANOLVAUITreeNode() = default;
  // The name shown: an element's own name as read unless it is cut or marked.
  const CKRVString& DisplayName() const {
    return m_row && m_displayName.IsEmpty() ? m_row->nameText : m_displayName;
  }

  Type m_type;
  DesignElementKind m_kind;
  ElementRow* m_row;          // element nodes only
  CKRVString m_displayName;   // LMBCS; empty for an element shown by its name as read
};

class CNOLVAUITree : public CTreeCtrl {
  DECLARE_DYNCREATE(CNOLVAUITree)

 public:
  // The window with lines, buttons and check boxes, and the kinds' pictures.
  BOOL CreateTree(const RECT& rect, CWnd* parent, UINT id);
  void SetDrawFonts(const ElementDrawFonts& fonts) {
    m_fonts = fonts;
    UseWidestElementFont(*this, fonts);
  }

  // Filling: the root (the database's title) as the last top-level item, then the element
  // nodes, kept until ShowAddedNodes puts them under their kinds' categories in order (the
  // categories by kind, the elements by name) and expands the root.
  HTREEITEM AddRoot(const CKRVString& title);
  void AddElementNode(ElementRow* row);
  void ShowAddedNodes();

  // Checks: a node with its whole subtree, and each ancestor as its children are.
  void CheckWithSubtree(HTREEITEM item, BOOL check);
  void CheckAncestors(HTREEITEM item);
  // The next node in pre-order (children first), null at the end.
  HTREEITEM NextInPreOrder(HTREEITEM item) const;

  HTREEITEM Root() const { return m_root; }
  ANOLVAUITreeNode* NodeOf(HTREEITEM item) const;
  // The element node's row (null for the root and the categories).
  ElementRow* RowOf(HTREEITEM item) const;

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);
  afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result);
  afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // A node with its label, or (null) one whose label is asked for when shown.
  HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const CKRVString* label, int image, ANOLVAUITreeNode* node);

  HTREEITEM m_root = nullptr;
  // The element nodes of a kind not shown yet, and their order.
  struct AddedNodes {
    std::vector<ANOLVAUITreeNode*> nodes;
    ElementNameOrder order;
  };
  // The nodes of this fill's items; those not shown yet by kind.
  std::deque<ANOLVAUITreeNode> m_nodes;
  std::map<DesignElementKind, AddedNodes> m_added;
  CKRVString m_rootText;
  CImageList m_images;
  CImageList m_checks;
  ElementDrawFonts m_fonts;
  std::u16string m_label;  // the label answered last
};

// The tree's name of an element: its name as read cut before the second "|", " *" behind
// it when the element is modified.
CKRVString ElementNodeName(const ElementRow& row);
// An element node's label: its name, with the owner in brackets after it when there is one.
std::u16string ElementNodeLabel(const ANOLVAUITreeNode& node);
