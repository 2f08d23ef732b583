// CHOLBNMainDialog: the library manager's one window. The Library pane on the left and the
// Database pane on the right sit above the notebook of the log and the previews, with a
// splitter between; the menu bar and the tool bar start the work, which the panes and the
// engine do. The window is the panes' owner: their log, copy runs and drops go through it.
#pragma once
#include <memory>
#include <vector>

#include "afxext.h"
#include "core/controls/KRVHelpDialog.h"
#include "core/hostui/HostUICallback.h"
#include "core/handles/INAPHandle.h"
#include "engine/history/HolbHistory.h"
#include "holb/ADatabaseView.h"
#include "holb/AInfoView.h"
#include "holb/ALibraryView.h"
#include "holb/CSplitterCtrl.h"
#include "holb/HolbPaneOwner.h"
#include "holb/LibrarySearch.h"

// Template, menu bar, tool bar and icon of the window, and its help topic.
enum : UINT { IDD_HOLB_MAIN = 101, IDR_HOLB_MAIN_MENU = 104, IDR_HOLB_MAIN_TOOLBAR = 106, IDI_HOLB_MAIN = 3 };
constexpr char HOLB_MAIN_HELP_TOPIC[] = "stvl/starting";

// Controls of the window: the panes, the notebook, the frames that hold them, the splitter
// and the comment labels.
enum : UINT {
  IDC_HOLB_COMMENT_TEXT = 1001,
  IDC_HOLB_COMMENT_LABEL = 1002,
  IDC_HOLB_DATABASE_PANE = 1006,
  IDC_HOLB_LIBRARY_PANE = 1007,
  IDC_HOLB_INFO_VIEW = 1008,
  IDC_HOLB_SPLITTER = 6001,
  IDC_HOLB_LIBRARY_FRAME = 6002,
  IDC_HOLB_DATABASE_FRAME = 6003,
  IDC_HOLB_NOTEBOOK_FRAME = 6004,
  IDC_HOLB_SPLIT_BOUND = 6005,
};

// Commands of the menu bar and the tool bar.
enum : UINT {
  HOLB_CMD_OPEN_LIBRARY = 40001,
  HOLB_CMD_CLOSE_LIBRARY = 40002,
  HOLB_CMD_FILTER = 40003,
  HOLB_CMD_CLEAR_FILTER = 40004,
  HOLB_CMD_COPY = 40006,
  HOLB_CMD_PASTE = 40007,
  HOLB_CMD_OPEN_USED_LIBRARIES = 40009,
  HOLB_CMD_SCAN_DEPENDENCIES = 40010,
  HOLB_CMD_COMPARE = 40011,
  HOLB_CMD_INHERIT_ON_COPY = 40012,
  HOLB_CMD_SHOW_LOG = 40013,
  HOLB_CMD_SHOW_DATABASE_PREVIEW = 40014,
  HOLB_CMD_SHOW_LIBRARY_PREVIEW = 40015,
  HOLB_CMD_ABOUT = 40016,
  HOLB_CMD_EXIT = 40017,
  HOLB_CMD_CLOSE_ALL_LIBRARIES = 40018,
  HOLB_CMD_COPY_INHERITED = 40019,
  HOLB_CMD_COPY_PLAIN = 40020,
  HOLB_CMD_UNLINK_DATABASES = 40021,
  HOLB_CMD_UNLINK_SELECTED = 40022,
  HOLB_CMD_CREATE_GROUP_OBJECT = 40023,
  HOLB_CMD_OPEN_DATABASE = 40025,
  HOLB_CMD_CLOSE_DATABASE = 40026,
  HOLB_CMD_CLOSE_ALL_DATABASES = 40031,
  HOLB_CMD_SAVE_DB_LIST = 40032,
  HOLB_CMD_PROHIBIT_ALL = 40033,
  HOLB_CMD_PROHIBIT_SELECTED = 40034,
  HOLB_CMD_ALLOW_ALL = 40035,
  HOLB_CMD_ALLOW_SELECTED = 40036,
  HOLB_CMD_SHOW_ALIAS = 40053,
  HOLB_CMD_SYNCHRONIZE = 40054,
  HOLB_CMD_SET_HISTORY_LOG = 40103,
  HOLB_CMD_HELP_TOPICS = 40106,
  HOLB_CMD_RECENT_DATABASE = 40109,  // ten entries
  HOLB_CMD_RECENT_LIBRARY = 40119,   // ten entries
  HOLB_CMD_CLEAR_LOG = 40136,
};

// Recent files: entries per list and the characters a menu entry shows.
constexpr int HOLB_RECENT_ENTRIES = 10;
constexpr int HOLB_RECENT_DISPLAY_LENGTH = 50;

// Layout in pixels: the margin, the splitter's thickness, the notebook's height at start,
// and the smallest window.
constexpr int HOLB_LAYOUT_MARGIN = 1;
constexpr int HOLB_SPLITTER_THICKNESS = 3;
constexpr int HOLB_NOTEBOOK_HEIGHT = 200;
constexpr int HOLB_MIN_WIDTH = 515;
constexpr int HOLB_MIN_HEIGHT = 350;

class CHOLBNMainDialog : public CKRVHelpDialog, public HolbPaneOwner {
 public:
  // Opens the start database when `path` is not empty; a failure leaves none, silently.
  explicit CHOLBNMainDialog(const char* path, CWnd* parent = nullptr);
  ~CHOLBNMainDialog() override;

  // The window's host callback (the 4-argument slot, user data the window).
  static HUIVALUE HostCallback(uint16_t kind, HUIVALUE a, HUIVALUE b, void* window);

  // What the panes ask of their owner.
  void BeginLogSection(const CKRVString& firstLine) override;
  void LogLine(int level, const CKRVString& line) override;
  void ClearLog() override;
  void PrepareCopyOptions(CopyOptions* options, uint16_t word) override;
  CHolbHistory& GetHistory() override { return m_history; }
  void SetDrop(AHolbrineTree* source, CWnd* target) override;
  CWnd* GetOwnerWindow() override { return this; }

  // Label 1001: the comment of the element a pane shows last (empty for none).
  void ShowElementComment(const AUINode* element) override;

  // The parts, for the tests.
  ALibraryView& GetLibraryPane() { return m_library; }
  ADatabaseView& GetDatabasePane() { return m_database; }
  AInfoView& GetInfoView() { return m_info; }
  int GetNotebookHeight() const { return m_notebookHeight; }
  // Whether a command is enabled now, and whether it shows a check mark.
  bool IsCommandEnabled(UINT command);
  int CommandCheck(UINT command) const;

 protected:
  BOOL OnInitDialog() override;
  // Enter ends nothing: the window ends by Exit, its close box or Escape.
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSplitterMoved(WPARAM moved, LPARAM id);
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM);
  afx_msg void OnUpdateCommand(CCmdUI* update);
  DECLARE_MESSAGE_MAP()

 private:
  struct Command;
  static const Command COMMANDS[];
  static const Command* FindCommand(UINT id);

  // Building and laying out the window.
  bool CreateParts();
  void CreatePanes();
  void LayOut();
  // The focused pane: the Library pane, the Database pane, the info view, or null.
  CWnd* FocusPane();
  std::vector<CHOLBDatabase*> Libraries() const;
  void LogMessage(int level, KRVSTATUS id, ...);
  void BeginLogSection(KRVSTATUS id);

  // Opening databases (MainOpenCommands.cpp).
  void OnOpenLibrary();
  void OnOpenDatabase();
  void OpenChosenDatabase(AHolbrineTree& pane, KRVSTATUS title, KRVSTATUS alreadyOpen, bool select);
  // Adds an open database to the pane, unless it is there already (then closed and
  // `alreadyOpen` logged with the path); true when added.
  bool AddUnlessOpen(AHolbrineTree& pane, DBHANDLE database, KRVSTATUS alreadyOpen, bool select, bool announce);
  void OpenRecentFile(AHolbrineTree& pane, int index, bool dropFailing);
  void OnOpenUsedLibraries();
  void OnOpenInheritedDatabases();
  void OnOpenInheritedElements();
  void OpenInheritedDatabases(bool elementLevel);

  // Copying and the Database pane's walks (MainCopyCommands.cpp).
  void OnFilter();
  void OnCopy();
  void OnPaste();
  KRVSTATUS PasteInto(uint32_t options);
  void OnScanDependencies();
  KRVSTATUS ScanDatabase(CHOLBDatabase& database, bool* stop);
  KRVSTATUS RunDependencyPass(CKRVNoteSet& collection, uint16_t word, CopyOptions* options);
  void SetNoRefresh(bool prohibit, bool all);
  void OnCompare();
  void OnSynchronize();
  void OnSetHistoryLog();
  void OnSelectDependencies();
  void OnSelectAll();
  void OnExpandAll(bool expand);

  // Group objects (MainGroupObjects.cpp).
  void OnCreateGroupObject();
  void OnEditGroupObject();

  CINAPDbHandle m_start;
  CHolbHistory m_history;
  ALibraryView m_library;
  ADatabaseView m_database;
  AInfoView m_info;
  CToolBar m_toolBar;
  CStatic m_frames[4];  // 6005, 6002, 6003, 6004
  CSplitterCtrl m_splitter;
  CWnd* m_focusPane = nullptr;
  AHolbrineTree* m_dragSource = nullptr;
  CWnd* m_dropTarget = nullptr;
  HolbSearch m_filter;
  int m_notebookHeight = HOLB_NOTEBOOK_HEIGHT;
  bool m_created = false;
};
