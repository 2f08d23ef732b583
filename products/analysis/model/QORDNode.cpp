// The analysis tree's node: binding to a document, paths, the tree operations, purging
// sub-nodes and the end-of-run pass that moves vanished elements below "Deleted Items".
#include "model/QORDNode.h"

#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "items/AnalysisItemNames.h"
#include "model/QORDDatabase.h"
#include "model/QORDPureNode.h"
#include "model/QordMessageIds.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// The summary text of $QORDKey is read into this many bytes (at most one less of text).
constexpr uint16_t kSummaryKeyBuffer = 1024;

}  // namespace

// A null summary, or one without QORD_ITEM_KEY, leaves the key empty. That is no error: the status
// is 0 either way, and GetPath then shows the node as "Untitled".
KRVSTATUS CQORDNode::Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context) {
  m_noteId = noteId;
  m_context = context;
  char key[kSummaryKeyBuffer];
  if (!summary || !SummaryValueGetText(summary, QORD_ITEM_KEY, key, sizeof key)) key[0] = '\0';
  key[sizeof key - 1] = '\0';
  m_key.AssignCString(key);
  return 0;
}

// The path grows from the root down: the parent fills `out` first, then this node appends its
// component. With "Db" at the root, a heading "Forms" and a node keyed "Main" the result is
// "Db\Forms\Main"; with skipParentName the heading is asked without itself and the result is
// "Db\Main". When the parent fails, the component is still appended and the parent's status
// returned.
KRVSTATUS CQORDNode::GetPathWith(CKRVString* out, bool includeSelf, const CKRVString& component,
                                  bool skipParentName) const {
  KRVSTATUS status = 0;
  if (m_parent)
    status = m_parent->GetPath(out, !skipParentName);
  else
    out->AssignCString("");
  if (includeSelf) {
    out->Append(CKRVString("\\"));
    out->Append(component);
  }
  return status;
}

KRVSTATUS CQORDNode::GetPath(CKRVString* out, bool includeSelf) const {
  return GetPathWith(out, includeSelf, m_key.IsEmpty() ? CKRVString("Untitled") : m_key);
}

// Climbs the parents until a class that overrides this answers; false when the root is passed
// without one.
bool CQORDNode::GetElementUnid(CKRVString* out) const { return m_parent && m_parent->GetElementUnid(out); }

CQORDNode* CQORDNode::AddChild(std::unique_ptr<CQORDNode> child) {
  child->m_parent = this;
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

KRVSTATUS CQORDNode::FindChildByName(const char* name, CQORDNode** out) const {
  const auto nameLength = static_cast<uint32_t>(std::strlen(name));
  for (const auto& child : m_children) {
    if (SameText(child->m_key, static_cast<uint32_t>(child->m_key.GetLength()), name, nameLength,
                 COMPARE_TEXT_NOCASE)) {
      *out = child.get();
      return 0;
    }
  }
  return MSG_QORD_NODE_NOT_FOUND;
}

KRVSTATUS CQORDNode::GetGroupNode(const char* name, CQORDNode** out) {
  if (FindChildByName(name, out) == 0) return 0;
  auto* group = static_cast<CQORDPureNode*>(AddChild(std::make_unique<CQORDPureNode>(m_context)));
  group->SetKey(name);
  if (KRVSTATUS status = group->WriteDocument()) return status;
  *out = group;
  return 0;
}

std::vector<NOTEID> CQORDNode::ReleaseChildren() {
  std::vector<NOTEID> ids;
  for (const auto& child : m_children) {
    child->PurgeChildren();
    if (child->m_noteId) ids.push_back(child->m_noteId);
  }
  m_children.clear();
  return ids;
}

void CQORDNode::PurgeChildren() {
  for (auto child = m_children.begin(); child != m_children.end();) {
    (*child)->PurgeSubnodes(true);
    // erase answers the following element, so none is skipped. A child stays as long as its
    // document does: a design element keeps its own, and so does a node whose deletion failed.
    child = (*child)->m_noteId == 0 ? m_children.erase(child) : std::next(child);
  }
}

void CQORDNode::DeleteOwnDocument() {
  if (KRVSTATUS status = NoteDelete(m_context->analysisDb, m_noteId, UPDATE_NAME_KEY_WARNING))
    ReportStatus(HUI_LEVEL_ERROR, status);
  else
    m_noteId = 0;
}

KRVSTATUS CQORDNode::PurgeSubnodes(bool deleteOwnDocument) {
  PurgeChildren();
  if (deleteOwnDocument && !IsDesignElement() && m_noteId != 0) DeleteOwnDocument();
  return 0;
}

// Relies on std::list: appending during the loop leaves its iterators and end valid, where a
// vector could reallocate under it.
void CQORDNode::CompleteChildren() {
  // A heading made while completing is appended and completed in turn.
  for (const auto& child : m_children) child->Complete(0);
}

KRVSTATUS CQORDNode::Complete(int) {
  if (!IsDesignElement()) return 0;
  // Comes before the children because a move marks the whole subtree seen, so descendants stay
  // below this node instead of being moved one by one. The status is dropped, so a failed move
  // does not stop the rest.
  if (!m_seen && m_inScope) MoveToDeletedItems();
  CompleteChildren();
  return 0;
}

void CQORDNode::MarkSeen() {
  m_seen = true;
  for (const auto& child : m_children) child->MarkSeen();
}

// A pure node, or one whose document cannot be opened, is left unmarked, but its children are
// still visited.
void CQORDNode::MarkDeletedTree() {
  NOTEHANDLE note = NULLHANDLE;
  if (!IsPureNode() && NoteOpenById(m_context->analysisDb, m_noteId, 0, &note) == NOERROR) {
    ItemSetNumber(note, QORD_ITEM_DELETED, 1);
    NoteSave(note, 0);
    NoteClose(note);
  }
  for (const auto& child : m_children) child->MarkDeletedTree();
}

KRVSTATUS CQORDNode::MoveToDeletedItems() {
  if (m_moved) return 0;
  CKRVString heading;
  LoadMessageString(MSG_QORD_DELETED_ITEMS, &heading);
  CQORDNode* deletedItems = nullptr;
  if (KRVSTATUS status = m_context->root->GetGroupNode(heading, &deletedItems)) return status;
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = NoteOpenById(m_context->analysisDb, m_noteId, 0, &note)) return status;
  KRVSTATUS status = MoveBelow(note, deletedItems);
  NoteClose(note);
  return status;
}

// Steps of MoveToDeletedItems on the open document: marked deleted, referring to the
// heading "Deleted From: " + its old category below "Deleted Items".
KRVSTATUS CQORDNode::MoveBelow(NOTEHANDLE note, CQORDNode* deletedItems) {
  CKRVString category, heading;
  ReadTextItem(note, QORD_ITEM_CATEGORY, category);
  ItemSetNumber(note, QORD_ITEM_DELETED, 1);
  LoadMessageString(MSG_QORD_DELETED_FROM, &heading);
  heading.Append(category);
  CQORDNode* deletedFrom = nullptr;
  KRVSTATUS status = deletedItems->GetGroupNode(heading, &deletedFrom);
  if (status) return status;
  // Only the document's parent reference changes. In memory the node stays in its parent's child
  // list, which CompleteChildren may be walking at this moment.
  WriteParentRef(note, deletedFrom->m_noteId);
  // Saved before MarkDeletedTree opens the same document again by its id, so that the second
  // handle reads the new parent reference and does not write the old one back.
  NoteSave(note, 0);
  m_moved = deletedItems->m_moved = deletedFrom->m_moved = true;
  m_seen = true;
  for (const auto& child : m_children) child->MarkSeen();
  MarkDeletedTree();
  return 0;
}
