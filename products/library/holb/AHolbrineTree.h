// AHolbrineTree: the common base of the library manager's design trees (the Library and
// Database panes and the group-object editor's member tree). It keeps the databases open in
// the pane, fills a database's node with its design elements on first expansion, draws and
// sorts the nodes, keeps the selection and the marks in the entries' flag words, copies the
// selection into another pane and runs the drag and drop between panes.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_set>
#include <vector>

#include "afxadv.h"
#include "core/trees/ADesignerTree.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/nodes/AUINode.h"

class AUIActionNode;
class AUIGONode;
class HolbPaneOwner;

// Entry bits of the panes on top of the engine's (0x4 copied, 0x20 deleted).
enum : uint32_t {
  HOLB_ENTRY_MARKED = 0x1,      // selected for a walk, or member of the group object edited
  HOLB_ENTRY_LISTED = 0x2,      // has a node, during Resync only
  HOLB_ENTRY_DEPENDENCY = 0x10, // dependency mark of the group-object editor
  HOLB_ENTRY_MATCH = 0x100,     // matches the active search filter
};

// Flags of TestSelection.
enum : uint32_t {
  HOLB_TEST_ELEMENT = 0x1,
  HOLB_TEST_HEADER = 0x2,
  HOLB_TEST_ELEMENT_OR_DATABASE = 0x4,
  HOLB_TEST_INHERITED = 0x8,
  HOLB_TEST_FIRST_ONLY = 0x10,
  HOLB_TEST_GROUP_OBJECT = 0x20,
  HOLB_TEST_LAST_IS_DATABASE = 0x40,
  HOLB_TEST_ACTION = 0x1000,
  HOLB_TEST_LINKED_ACTION = 0x2000,
  HOLB_TEST_SHARED_ACTIONS_ACTION = 0x4000,
};
// Tests the main window makes: a copy source (elements, group objects, actions), a
// target (an element, header, database or group object).
constexpr uint32_t HOLB_TEST_COPYABLE = HOLB_TEST_ELEMENT | HOLB_TEST_GROUP_OBJECT | HOLB_TEST_ACTION |
                                        HOLB_TEST_LINKED_ACTION;
constexpr uint32_t HOLB_TEST_TARGET = HOLB_TEST_ELEMENT | HOLB_TEST_HEADER | HOLB_TEST_ELEMENT_OR_DATABASE |
                                      HOLB_TEST_GROUP_OBJECT;

// Modes of Select.
enum : int { HOLB_SELECT_NONE = 0, HOLB_SELECT_ALL = 1, HOLB_SELECT_DEPENDENCIES = 2, HOLB_SELECT_REFERENCES = 4 };

// Font styles of a node's text, combined.
enum : uint32_t {
  HOLB_FONT_BOLD = 0x1,
  HOLB_FONT_ITALIC = 0x2,
  HOLB_FONT_UNDERLINE = 0x4,
  HOLB_FONT_STRIKE = 0x8,
  HOLB_FONT_STYLES = 0x10,
};

// The messages of the drag protocol between panes: over (wParam the client point, lParam
// the address of a 32-bit accept flag), enter and leave.
enum : UINT { HOLB_DRAG_OVER = 0x8063, HOLB_DRAG_ENTER = 0x8064, HOLB_DRAG_LEAVE = 0x8065 };

// The cursors of a drag (the program's cursor resources).
enum : UINT { HOLB_CURSOR_SINGLE = 8, HOLB_CURSOR_SELECTION = 9, HOLB_CURSOR_REFUSED = 110 };

// The styles of a pane's list box.
constexpr DWORD HOLB_PANE_STYLE = LBS_NOTIFY | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT |
                                  LBS_WANTKEYBOARDINPUT | WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_VISIBLE;

// Paths this long or longer are not kept in a saved database list.
constexpr size_t HOLB_SAVED_PATH_LIMIT = 256;

class AHolbrineTree : public ADesignerTree {
 public:
  AHolbrineTree();
  ~AHolbrineTree() override;

  // What the pane classes give: the prefix of the saved list's keys, and the preview.
  virtual const char* GetListKeyPrefix() const = 0;
  virtual void ShowInPreview(AUINode* data) = 0;

  // The owner and the recent-files list (owned; may stay null).
  virtual void SetOwner(HolbPaneOwner* owner) { m_owner = owner; }
  void SetRecentFileList(std::unique_ptr<CRecentFileList> list) { m_recentFiles = std::move(list); }
  CRecentFileList* GetRecentFileList() const { return m_recentFiles.get(); }

  // Creates the pane as a child list box of the owner's window, without a border.
  BOOL CreatePane(const RECT& rect, CWnd* parent, UINT id);

  // Tree events: filling on first expansion, the preview before toggling, node data freed.
  void DrawNode(ATreeNode* node, BOOL hasFocus, CDC* dc, const RECT& rect) override;
  void ToggleCaretNode() override;
  BOOL OnItemExpanding(UINT action, TVITEMW* item) override;
  void OnDeleteNode(ATreeNode* node) override;

  // Databases.
  virtual void AddDatabase(DBHANDLE database, bool select, bool announce);
  virtual KRVSTATUS OpenDatabase(const char* path, bool select, bool announce);
  virtual void InsertDatabase(std::unique_ptr<CHOLBDatabase> record, bool select);
  virtual bool IsDatabaseOpen(DBHANDLE database) const;
  virtual void RemoveDatabaseNode(ATreeNode* node);
  virtual void RemoveAllDatabases();
  virtual void CloseSelectedDatabases();
  virtual void CloseAllDatabases(bool saveList);
  // Iterates the databases from a null position; MSG_ENTRY_NOT_FOUND after the last.
  virtual KRVSTATUS NextDatabase(size_t* position, CHOLBDatabase** database) const;
  size_t GetDatabaseCount() const { return m_databases.size(); }

  // The saved database list.
  virtual void LoadDatabaseList();
  void SaveDatabaseList() const;
  void ClearDatabaseList() const;
  // Whether a database about to be reopened is in the pane already (the Library pane also
  // compares template names).
  virtual bool IsAlreadyListed(DBHANDLE database) const;

  // Filling, sorting and finding.
  virtual void FillElementNode(CHOLBDatabase* database, CKRVNoteSetNode* entry);
  virtual void RemoveChildren(ATreeNode* node);
  void SortChildren(ATreeNode* node);
  virtual ATreeNode* FindNodeByElement(const CKRVNoteSetNode* entry);
  virtual ATreeNode* FindNodeByData(const AUINode* data);
  virtual ATreeNode* FindDatabaseNode(const CHOLBDatabase* database);
  virtual ATreeNode* FindKindHeader(const CHOLBDatabase* database, DesignElementKind kind);
  virtual void ExpandAncestors(ATreeNode* node);
  virtual void RebuildList();
  virtual void SetFilter(const void* filter);
  virtual const void* GetFilter() const { return nullptr; }
  static AUINode* DataOf(const ATreeNode* node);

  // The selection.
  virtual bool TestSelection(uint32_t flags, ATreeNode* node = nullptr);
  virtual void CountSelection(AUINodeCounts* counts, bool all);
  virtual bool GetCaretSelection(CHOLBDatabase** database, CKRVNoteSet** collection, uint32_t* itemKind);
  virtual void Select(int mode);
  virtual void SelectDependencies();
  virtual void SelectReferences();
  virtual void SelectCaretSubtree();
  virtual void CollectSelectedDatabases(std::vector<CHOLBDatabase*>* databases, bool mark);
  virtual void MarkByFlags(bool toEntries, bool onlyElements, uint32_t bits);
  virtual void ClearEntryFlags(uint32_t bits);
  // The selected nodes in walk order.
  std::vector<ATreeNode*> SelectedNodes();

  // Group objects. FillGroupObjects empties the database's header (the given one, else the
  // one it has) or makes it, then adds a node per group object; the icon note's open status.
  virtual KRVSTATUS FillGroupObjects(CHOLBDatabase* database, ATreeNode* header);
  virtual KRVSTATUS RefreshGroupObjects(CHOLBDatabase* database);
  virtual KRVSTATUS DeleteSelectedGroupObjects();
  // Writes the selected elements (after the id and text pairs `members` holds already) as
  // the group object at `index` (-1: a new one); MSG_HOLB_GROUP_NOT_SAVED with no member.
  virtual KRVSTATUS SaveGroupObject(CHOLBDatabase* database, std::vector<CKRVString>* members, const CKRVString& name,
                                    int32_t index);
  virtual void MarkGroupObjectMembers(uint32_t bits, const AUIGONode& group, std::vector<CKRVString>* missing);
  virtual void MarkSelectedGroupObjects(uint32_t bits, std::vector<CKRVString>* missing);

  // Commands both panes have: everything expanded (filled first), the top nodes collapsed
  // with their children dropped, and the selected databases moved to the other pane.
  virtual void ExpandAll();
  virtual void CollapseAll();
  virtual void MoveSelectedDatabasesTo(AHolbrineTree& other);
  // The pane databases move to (may stay null); runs the commands both panes' menus have,
  // false for any other command.
  void SetOtherPane(AHolbrineTree* other) { m_other = other; }
  bool RunPaneCommand(UINT command);

  // Copying and keeping in line with the databases.
  virtual void CopyElementsTo(AHolbrineTree& target, bool inherit, bool withDependencies);
  virtual KRVSTATUS Resync();
  virtual KRVSTATUS ReloadNode(ATreeNode* node, uint32_t value, uint32_t mask);
  virtual void UnlinkSelectedDatabases();
  virtual void UnlinkSelectedElements();

  // Flags of the pane.
  bool m_mainPane = true;
  bool m_showProfileDocuments = true;
  bool m_hideSharedActions = false;
  bool m_dragAllowed = false;
  bool m_moveActions = false;
  // Set in the group-object editor: Delete does nothing.
  bool m_readOnly = false;
  bool IsDragging() const { return m_dragging; }
  // Ends a drag without a drop: the window under the cursor, when it is the one asked last,
  // hears that the drag left it.
  void CancelDrag();
  // The node under a dragged cursor while this pane is a drop target.
  ATreeNode* m_dropTarget = nullptr;

 protected:
  // Logging through the owner, with a message and its arguments.
  void LogMessage(int level, KRVSTATUS id, ...);
  void BeginLogSection(KRVSTATUS id);
  ATreeNode* AddNode(ATreeNode* parent, std::unique_ptr<AUINode> data, UINT state);
  void FillDatabaseNode(ATreeNode* node);
  void AddActionNodes(ATreeNode* node);
  // Adds to the collection the design notes saved since it was read.
  void AddNewElements(CHOLBDatabase& database);
  // Writes the history of what one copy into a target copied, clearing the copied bits.
  void RecordCopies(const AUINode& source, const CopyOptions& options, CHOLBDatabase& target);
  // Kinds whose elements list their actions below them.
  static bool ListsActions(DesignElementKind kind);
  void SortDatabaseNode(ATreeNode* node);
  void ExpandNode(ATreeNode* node);
  void SelectEditorDependencies();
  void MarkReferencingElements(CHOLBDatabase& database);
  void SelectActionReferrers(AUIActionNode& shared);
  template <typename Visit>
  void ForEachNode(Visit visit);

  // Drag and drop.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  HolbPaneOwner* m_owner = nullptr;
  AHolbrineTree* m_other = nullptr;
  std::list<std::unique_ptr<CHOLBDatabase>> m_databases;
  std::unique_ptr<CRecentFileList> m_recentFiles;
  // The drag cursors, owned.
  HCURSOR m_cursorSingle = nullptr;
  HCURSOR m_cursorSelection = nullptr;
  HCURSOR m_cursorRefused = nullptr;

 private:
  CFont* StyledFont(uint32_t style);

  bool AskDrop(CWnd* window, CPoint screenPoint);
  void TrackHover(bool track);
  void EndDrag();

  // While a database node fills: the notes holding an action bar (null: open every element).
  const std::unordered_set<NOTEID>* m_fillActionBars = nullptr;
  bool m_dragging = false;
  bool m_pendingActionPress = false;
  bool m_selectionCursor = false;
  CWnd* m_dragWindow = nullptr;
  CFont m_styledFonts[HOLB_FONT_STYLES];
};

template <typename Visit>
void AHolbrineTree::ForEachNode(Visit visit) {
  for (ATreeNode* node = NextNode(TVI_ROOT, ATREE_NEXT); node;) {
    ATreeNode* next = NextNode(reinterpret_cast<HTREEITEM>(node), ATREE_NEXT);
    visit(node);
    node = next;
  }
}
