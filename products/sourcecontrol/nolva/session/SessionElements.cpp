// The session's element views: both filled from the element set, and the selection
// carried between the view shown and the set's selected bits.
#include "core/databases/DbDisplayPath.h"
#include "core/hostui/Reporting.h"
#include "engine/config/NolvaDbConfig.h"
#include "nolva/elements/CNOLVAListCtrl.h"
#include "nolva/elements/CNOLVAUITree.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/session/ClientStatusLine.h"
#include "nolva/session/SourceControlSession.h"

namespace {

// A view not redrawn while it is filled, drawn once afterwards.
class RedrawOff {
 public:
  // A null view is accepted, so callers need not check whether one is attached.
  explicit RedrawOff(CWnd* view) : m_view(view) {
    if (m_view) m_view->SetRedraw(FALSE);
  }
  ~RedrawOff() {
    if (!m_view) return;
    m_view->SetRedraw(TRUE);
    // What was added while redrawing was off has not been painted, so the whole view is marked for
    // painting.
    m_view->Invalidate();
  }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  CWnd* m_view;
};

}  // namespace

// The pointers are stored as given. Either may be null, and the methods below check for that
// before using them.
void SourceControlSession::AttachViews(CNOLVAListCtrl* list, CNOLVAUITree* tree) {
  m_list = list;
  m_tree = tree;
}

KRVSTATUS SourceControlSession::RefreshElements(bool hideLinked, bool useNameAsAlias) {
  ShowClientStatus(MSG_NOLVA_STATUS_READING_DESIGN);
  // Both guards last until the function returns, so the views are drawn again on the failure path
  // too.
  RedrawOff listFilling(m_list), treeFilling(m_tree);
  // The rows point into the set, which reading it again replaces; the tree's nodes point
  // at the rows, so they go first.
  if (m_tree) m_tree->DeleteAllItems();
  if (m_list) m_list->DeleteAllItems();
  NolvaDbConfigPtr config;
  // If the configuration cannot be read, the elements are still listed, with the null
  // configuration answering instead.
  if (m_engine.Cache().GetConfig(m_db.handle, config) != 0 || !config)
    config = std::make_shared<CNolvaNullDbConfig>();
  // An existing set is read again in place; only a session without one creates it.
  const KRVSTATUS status = m_elements ? m_elements->Load() : LoadElements(*config);
  if (status) {
    ClearClientStatus();
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  if (m_tree) {
    CKRVString title;
    GetDbDisplayPath(m_db.handle, DB_DISPLAY_NO_SERVER, &title);
    m_tree->AddRoot(title);
  }
  for (CKRVNoteSetNode& node : m_elements->GetEntries())
    AddElement(node, config->WatchesLinked(), hideLinked, useNameAsAlias);
  if (m_list) m_list->ShowAddedRows();
  if (m_tree) m_tree->ShowAddedNodes();
  ClearClientStatus();
  return 0;
}

// Adds one element to the list and, if the list took it, to the tree.
void SourceControlSession::AddElement(CKRVNoteSetNode& node, bool watchesLinked, bool hideLinked,
                                      bool useNameAsAlias) {
  // The tree shows the list's rows, so without a list it gets no elements either.
  if (!m_list) return;
  // What the row is made from, passed as one reference so the call makes no copy.
  const struct {
    CKRVNoteSetNode& node;
    ElementRowOptions options;
    bool hideLinked;
  } source{node, {watchesLinked, useNameAsAlias, &m_kindNames}, hideLinked};
  // The callback fills the row and decides whether it stays: it turns down an element no row can
  // be built for, and a template-linked one when those are hidden.
  ElementRow* shown = m_list->AddRow([&source](ElementRow& row) {
    return BuildElementRow(source.node, source.options, row) && !(row.templateLinked && source.hideLinked);
  });
  if (shown && m_tree) m_tree->AddElementNode(shown);
}

// The set's bits are the common ground between the two views, and m_treeView names the one on
// screen. To carry a selection across a switch, sync from the view before m_treeView changes and
// to the view after.
void SourceControlSession::SyncSelection(SelectionDirection direction) {
  if (!m_elements) return;
  if (direction == SELECTION_FROM_VIEW) {
    if (m_treeView) SelectionFromTree();
    else SelectionFromList();
  } else {
    if (m_treeView) SelectionToTree();
    else SelectionToList();
  }
}

void SourceControlSession::SelectionFromList() {
  if (!m_list) return;
  for (int index = 0; index < m_list->GetItemCount(); ++index) {
    CKRVDIEntry& entry = *m_list->RowAt(index)->entry->entry;
    if (m_list->GetItemState(index, LVIS_SELECTED) & LVIS_SELECTED) entry.SelectionBits |= DIENTRY_SELECTED;
    else entry.SelectionBits &= ~DIENTRY_SELECTED;
  }
}

void SourceControlSession::SelectionFromTree() {
  // All bits are cleared first, so the checked nodes alone decide the selection; with no tree
  // attached nothing stays selected.
  for (CKRVNoteSetNode& node : m_elements->GetEntries()) node.entry->SelectionBits &= ~DIENTRY_SELECTED;
  if (!m_tree) return;
  for (HTREEITEM item = m_tree->Root(); item; item = m_tree->NextInPreOrder(item)) {
    const ElementRow* row = m_tree->RowOf(item);
    // A node without a row stands for no element, so its check sets no bit.
    if (row && m_tree->GetCheck(item)) row->entry->entry->SelectionBits |= DIENTRY_SELECTED;
  }
}

void SourceControlSession::SelectionToList() {
  if (!m_list) return;
  for (int index = 0; index < m_list->GetItemCount(); ++index) {
    const bool selected = m_list->RowAt(index)->entry->entry->SelectionBits & DIENTRY_SELECTED;
    // The last argument is the mask: only the selected state changes, and an item's focus stays as
    // it was.
    m_list->SetItemState(index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

void SourceControlSession::SelectionToTree() {
  if (!m_tree || !m_tree->Root()) return;
  // Checks left from an earlier selection are cleared from the root down, since the loop below
  // only ever sets them.
  m_tree->CheckWithSubtree(m_tree->Root(), FALSE);
  for (HTREEITEM item = m_tree->Root(); item; item = m_tree->NextInPreOrder(item)) {
    const ElementRow* row = m_tree->RowOf(item);
    if (!row || !(row->entry->entry->SelectionBits & DIENTRY_SELECTED)) continue;
    m_tree->SetCheck(item, TRUE);
    HTREEITEM parent = m_tree->GetParentItem(item);
    // A collapsed parent would hide the checked element, so it is opened.
    if (parent && !(m_tree->GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED)) m_tree->Expand(parent, TVE_EXPAND);
  }
  m_tree->Invalidate();
}
