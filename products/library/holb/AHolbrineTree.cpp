// The pane's node data, its databases and its log lines.
#include "holb/AHolbrineTree.h"

#include <cstdarg>
#include <cstring>

#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/messages/HolbMessageIds.h"
#include "holb/HolbPaneOwner.h"
#include "rivov/rivov.h"

// Keeps a pane's open databases and the nodes that show them. A node owns its AUINode through
// lParam: AddNode hands it over and OnDeleteNode frees it. The records in m_databases are owned by
// the list and only referred to by the nodes, so nodes are deleted before their record. A path
// goes from OpenDatabase through AddDatabase, which opens a worker handle, to InsertDatabase,
// which stores the record and fills in its nodes. Log lines go to m_owner and are dropped when
// there is none.
BEGIN_MESSAGE_MAP(AHolbrineTree, ADesignerTree)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_MOUSEHOVER, &AHolbrineTree::OnMouseHover)
END_MESSAGE_MAP()

AHolbrineTree::AHolbrineTree()
    : m_cursorSingle(LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(HOLB_CURSOR_SINGLE))),
      m_cursorSelection(LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(HOLB_CURSOR_SELECTION))),
      m_cursorRefused(LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(HOLB_CURSOR_REFUSED))) {}

AHolbrineTree::~AHolbrineTree() {
  // The nodes refer to the records: they go first.
  DeleteNode(TVI_ROOT);
  m_databases.clear();
  for (HCURSOR cursor : {m_cursorSingle, m_cursorSelection, m_cursorRefused})
    if (cursor) DestroyCursor(cursor);
}

BOOL AHolbrineTree::CreatePane(const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(WS_EX_STATICEDGE, u"LISTBOX", nullptr, HOLB_PANE_STYLE & ~WS_BORDER, rect, parent, id);
}

AUINode* AHolbrineTree::DataOf(const ATreeNode* node) {
  // A null node gives null, so callers can pass a missing caret node straight in.
  return node ? reinterpret_cast<AUINode*>(node->item.lParam) : nullptr;
}

void AHolbrineTree::OnDeleteNode(ATreeNode* node) {
  delete DataOf(node);
  // Zeroed so that DataOf gives null, not a freed pointer, if the node is looked at again.
  node->item.lParam = 0;
}

ATreeNode* AHolbrineTree::AddNode(ATreeNode* parent, std::unique_ptr<AUINode> data, UINT state) {
  TVITEMW item{};
  item.mask = ATREE_MASK_STATE;
  item.state = state;
  // From here on the node owns the data.
  item.lParam = reinterpret_cast<LPARAM>(data.release());
  return NewNode(parent ? reinterpret_cast<HTREEITEM>(parent) : TVI_ROOT, TVI_LAST, &item);
}

void AHolbrineTree::LogMessage(int level, KRVSTATUS id, ...) {
  if (!m_owner) return;
  char line[MESSAGE_TEXT_BUFFER];
  va_list arguments;
  va_start(arguments, id);
  FormatMessageV(id, line, sizeof line, arguments);
  va_end(arguments);
  m_owner->LogLine(level, CKRVString(line));
}

void AHolbrineTree::BeginLogSection(KRVSTATUS id) {
  CKRVString line;
  LoadMessageString(id, &line);
  if (m_owner) m_owner->BeginLogSection(line);
}

// ---- Databases ----

void AHolbrineTree::AddDatabase(DBHANDLE database, bool select, bool announce) {
  if (database == NULLHANDLE) return;
  DBHANDLE worker = NULLHANDLE;
  // The record gets a worker handle of its own, so it does not depend on the caller's handle
  // staying open.
  if (KRVSTATUS status = DbOpenForWorker(database, &worker)) {
    // The bit marks an error the user has already been told about; a second message would repeat
    // it.
    if (status & STATUS_REPORTED_BIT) return;
    CKRVString text, title;
    LoadMessageString(status, &text);
    if (ReadDbInfoField(database, INFOFIELD_TITLE, &title) != NOERROR) LoadMessageString(MSG_UNAVAILABLE, &title);
    ReportMessage(HUI_LEVEL_ERROR, MSG_DATABASE_ERROR, text.GetText(), title.GetText());
    return;
  }
  InsertDatabase(std::make_unique<CHOLBDatabase>(worker), select);
  // An unannounced database is neither logged nor added to the recent files.
  if (!announce) return;
  char path[DB_PATH_SIZE] = {};
  DbPathGet(worker, nullptr, path);
  if (m_recentFiles) m_recentFiles->Add(TextToWideString(path).c_str());
  LogMessage(4, MSG_HOLB_ADDED_DATABASE, path);
}

KRVSTATUS AHolbrineTree::OpenDatabase(const char* path, bool select, bool announce) {
  // Not owning until the open succeeds, so a failure leaves no handle to close.
  CINAPDbHandle database(NULLHANDLE, false);
  if (KRVSTATUS status = DbOpenByPath(path, &database.handle)) {
    ReportStatus(HUI_LEVEL_ERROR, status);
    return status;
  }
  database.owns = true;
  // NOERROR below means that the path could be opened; AddDatabase reports its own errors and
  // returns no status.
  AddDatabase(database.handle, select, announce);
  return NOERROR;
}

void AHolbrineTree::InsertDatabase(std::unique_ptr<CHOLBDatabase> record, bool select) {
  // Taken before the move, which leaves `record` null.
  CHOLBDatabase* database = record.get();
  m_databases.push_back(std::move(record));
  FillElementNode(database, nullptr);
  if (!select) return;
  ATreeNode* first = Root()->firstChild;
  SetNodeState(first, TVE_EXPAND);
  first->item.state |= ATREE_STATE_SELECTED;
  RefreshNodeItems(nullptr);
}

bool AHolbrineTree::IsDatabaseOpen(DBHANDLE database) const {
  DBFILEID id{}, open{};
  if (DbFileIdGet(database, &id) != NOERROR) return false;
  // Compares device and inode, not paths, so one file reached by two paths counts as the same
  // database. A record whose file id cannot be read is passed over.
  for (const auto& record : m_databases)
    if (DbFileIdGet(record->GetHandle(), &open) == NOERROR && open.Device == id.Device && open.Inode == id.Inode)
      return true;
  return false;
}

KRVSTATUS AHolbrineTree::NextDatabase(size_t* position, CHOLBDatabase** database) const {
  // `position` belongs to the caller and starts at 0. With two databases the calls return the
  // first, the second, then MSG_ENTRY_NOT_FOUND with the position left at 2. Removing a database
  // during such a walk shifts the later ones down, and one would be skipped.
  if (*position >= m_databases.size()) return MSG_ENTRY_NOT_FOUND;
  auto at = m_databases.begin();
  std::advance(at, static_cast<std::ptrdiff_t>((*position)++));
  *database = at->get();
  return NOERROR;
}

void AHolbrineTree::RemoveDatabaseNode(ATreeNode* node) {
  // Read first, because deleting the node frees the data that leads to the record.
  CHOLBDatabase* database = DataOf(node)->GetDatabase();
  // The drop target may lie anywhere in the subtree about to go, so it is forgotten whichever of
  // the nodes it is.
  if (m_dropTarget && FindDatabaseNode(database) == node) m_dropTarget = nullptr;
  DeleteNode(reinterpret_cast<HTREEITEM>(node));
  m_databases.remove_if([database](const auto& record) { return record.get() == database; });
}

void AHolbrineTree::RemoveAllDatabases() {
  m_dropTarget = nullptr;
  DeleteNode(TVI_ROOT);
  m_databases.clear();
}

void AHolbrineTree::CloseSelectedDatabases() {
  if (m_databases.empty()) return;
  // Only database nodes are removed, each with its subtree: they are gathered first.
  std::vector<ATreeNode*> selected;
  for (ATreeNode* node = Root()->firstChild; node; node = node->next)
    if (node->item.state & ATREE_STATE_SELECTED) selected.push_back(node);
  for (ATreeNode* node : selected) RemoveDatabaseNode(node);
  if (!selected.empty()) ShowInPreview(nullptr);
  else LogMessage(HUI_LEVEL_ERROR, MSG_HOLB_SELECT_DATABASE_TO_CLOSE);
}

void AHolbrineTree::CloseAllDatabases(bool saveList) {
  // The stored list is emptied first, so without saveList nothing of it remains. Saving comes
  // before RemoveAllDatabases, which empties m_databases.
  ClearDatabaseList();
  if (saveList) SaveDatabaseList();
  RemoveAllDatabases();
  if (m_recentFiles) m_recentFiles->WriteList();
  // After this m_recentFiles is null, which is why AddDatabase tests it before use.
  m_recentFiles.reset();
}
