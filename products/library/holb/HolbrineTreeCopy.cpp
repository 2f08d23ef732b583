// Copying a pane's selection into another pane, bringing the nodes back in line with the
// databases, and unlinking inheritance.
#include <algorithm>
#include <vector>

#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "engine/history/HolbHistory.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/nodes/AUIGONode.h"
#include "holb/AHolbrineTree.h"
#include "holb/HolbPaneOwner.h"
#include "rivov/rivov.h"

void AHolbrineTree::CopyElementsTo(AHolbrineTree& target, bool inherit, bool withDependencies) {
  if (!m_owner) return;
  CopyOptions options;
  m_owner->PrepareCopyOptions(&options, static_cast<uint16_t>(COPY_REPORT | (withDependencies ? COPY_DEPENDENCIES : 0) |
                                                              (inherit ? COPY_INHERIT : 0)));
  options.clashChoice = 0;
  std::vector<AUINode*> targets;
  if (target.m_dropTarget) {
    target.m_dropTarget->item.state |= ATREE_STATE_SELECTED;
    targets.push_back(DataOf(target.m_dropTarget));
  } else {
    for (const ATreeNode* node : target.SelectedNodes())
      if (std::find(targets.begin(), targets.end(), DataOf(node)) == targets.end()) targets.push_back(DataOf(node));
  }
  BeginLogSection(MSG_HOLB_COPYING);
  for (const ATreeNode* node : SelectedNodes()) {
    AUINode* source = DataOf(node);
    for (AUINode* into : targets) {
      if (options.clashChoice & CLASH_CANCEL) break;
      LogMessage(HUI_LEVEL_INFO, MSG_HOLB_COPY_TO, into->GetDatabase()->GetTitle().GetText());
      if (KRVSTATUS status = source->CopyTo(*into, options)) {
        CKRVString text;
        LoadMessageString(status, &text);
        if (!(status & STATUS_REPORTED_BIT)) m_owner->LogLine(HUI_LEVEL_ERROR, text);
        continue;
      }
      HolbCopiedElement copied{source->GetDatabase(), source->GetElement(), CKRVString(), source->IsGroupObject()};
      m_owner->GetHistory().WriteCopyDocument(copied, *into->GetDatabase());
      source->SetEntryFlags(0, HOLB_ENTRY_COPIED);
    }
    if (options.clashChoice & CLASH_CANCEL) break;
  }
  ClearEntryFlags(HOLB_ENTRY_MARKED);
  target.m_dropTarget = nullptr;
  if (KRVSTATUS status = target.Resync()) ReportStatus(HUI_LEVEL_ERROR, status);
  LogMessage(HUI_LEVEL_INFO, MSG_HOLB_DONE);
}

KRVSTATUS AHolbrineTree::ReloadNode(ATreeNode* node, uint32_t value, uint32_t mask) {
  AUINode* data = DataOf(node);
  if (!data->IsElement()) return NOERROR;
  if (KRVSTATUS status = data->Reload()) {
    if ((status & STATUS_CODE_BITS) == STATUS_NOTE_DELETED) {
      data->GetElement()->entry->SelectionBits |= HOLB_ENTRY_DELETED;
      return STATUS_NOTE_DELETED;
    }
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  if (mask) data->SetEntryFlags(value, mask);
  if (node->IsExpanded()) RemoveChildren(node);
  node->item.state |= ATREE_STATE_CHILDREN_LOADED;
  if (ListsActions(data->GetKind())) AddActionNodes(node);
  return NOERROR;
}

KRVSTATUS AHolbrineTree::Resync() {
  auto clearListed = [this] {
    for (const auto& database : m_databases)
      if (CKRVNoteSet* collection = database->GetCollection())
        for (CKRVNoteSetNode& entry : collection->GetEntries()) entry.entry->SelectionBits &= ~HOLB_ENTRY_LISTED;
  };
  clearListed();
  std::vector<ATreeNode*> elements;
  ForEachNode([&](ATreeNode* node) {
    if (DataOf(node)->IsElement()) elements.push_back(node);
  });
  for (ATreeNode* node : elements) ReloadNode(node, HOLB_ENTRY_LISTED, HOLB_ENTRY_LISTED);
  const AUINode* top = DataOf(NextNode(TVI_ROOT, ATREE_TOP));
  for (const auto& database : m_databases) {
    ATreeNode* databaseNode = FindDatabaseNode(database.get());
    CKRVNoteSet* collection = database->GetCollection();
    if (!databaseNode || !collection || !(databaseNode->item.state & ATREE_STATE_CHILDREN_LOADED)) continue;
    for (CKRVNoteSetNode& entry : collection->GetEntries()) {
      const uint32_t bits = entry.entry->SelectionBits;
      // A deleted entry stays in the collection, which other walks skip, so that nothing
      // still pointing at it is left dangling; only its node goes.
      if (bits & HOLB_ENTRY_DELETED) {
        if (ATreeNode* node = FindNodeByElement(&entry)) {
          if (node == m_dropTarget) m_dropTarget = nullptr;
          if (top == DataOf(node)) top = nullptr;
          DeleteNode(reinterpret_cast<HTREEITEM>(node));
        }
      } else if (!(bits & HOLB_ENTRY_LISTED)) {
        FillElementNode(database.get(), &entry);
      }
    }
    SortDatabaseNode(databaseNode);
  }
  RebuildList();
  if (ATreeNode* node = top ? FindNodeByData(top) : nullptr)
    if (m_hWnd && FindEntry(node) >= 0) SetTopIndex(FindEntry(node));
  clearListed();
  return NOERROR;
}

void AHolbrineTree::UnlinkSelectedDatabases() {
  std::vector<CHOLBDatabase*> databases;
  CollectSelectedDatabases(&databases, false);
  for (CHOLBDatabase* database : databases) {
    database->SetInfoField(INFOFIELD_DESIGN_CLASS, CKRVString());
    CKRVNoteSet* collection = database->GetCollection();
    if (!collection) continue;
    for (CKRVNoteSetNode& entry : collection->GetEntries()) {
      AUINode element(database, AUI_ITEM_ELEMENT, &entry);
      if (element.IsInherited())
        if (KRVSTATUS status = element.SetInheritedFrom(CKRVString())) ReportStatus(HUI_LEVEL_ERROR, status);
    }
  }
  Resync();
}

void AHolbrineTree::UnlinkSelectedElements() {
  for (const ATreeNode* node : SelectedNodes())
    if (DataOf(node)->IsElement())
      if (KRVSTATUS status = DataOf(node)->SetInheritedFrom(CKRVString())) ReportStatus(HUI_LEVEL_ERROR, status);
  Resync();
}
