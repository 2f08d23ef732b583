// SourceControlSession: the source-control library's work on one open database, between
// the entry frame and the main window. It makes sure source control is configured and
// reachable (or knowingly off), keeps the database's elements, keeps the hook suspended
// while the window runs, reopens the window when it asks for a restart, and carries out
// the window's commands that need more than one engine call.
#pragma once
#include <functional>
#include <memory>

#include "afxwin.h"
#include "core/handles/INAPHandle.h"
#include "design/notesets/NoteSet.h"
#include "engine/state/SourceControlEngine.h"
#include "nolva/elements/ElementRow.h"

class CNOLVAListCtrl;
class CNOLVAUITree;
class SourceControlSession;

// The main window run modally over the session: its result.
using SessionWindowProc = std::function<INT_PTR(SourceControlSession& session)>;

// SyncSelection's directions.
enum SelectionDirection : int { SELECTION_TO_VIEW = 0, SELECTION_FROM_VIEW = 1 };

// The settings key of the view (section NOLVA): greater than 0 for the tree.
constexpr char NOLVA_KEY_TREE_VIEW[] = "NOLVATreeUI";

class SourceControlSession {
 public:
  // The database is the session's from here: Run closes it (or the session's end does).
  SourceControlSession(SourceControlEngine& engine, DBHANDLE db, NOTEID noteToSelect);
  ~SourceControlSession();
  SourceControlSession(const SourceControlSession&) = delete;
  SourceControlSession& operator=(const SourceControlSession&) = delete;

  // The whole interactive session: the checks, the window while they pass (again after a
  // restart), then the view setting written and the database closed.
  void Run(const SessionWindowProc& window);
  // True when the window may open (source control may be off for the location then).
  bool CheckConfiguration();
  // Puts the database under source control when the user agrees; true when it is.
  bool OfferToWatch();

  // The views the window shows the elements in (the window's), and filling them: the set
  // read again, both views emptied and filled with one row per listed element.
  void AttachViews(CNOLVAListCtrl* list, CNOLVAUITree* tree);
  KRVSTATUS RefreshElements(bool hideLinked, bool useNameAsAlias);
  void AddElement(CKRVNoteSetNode& node, bool watchesLinked, bool hideLinked, bool useNameAsAlias);
  // Carries the selection between the view shown and the set's selected bits.
  void SyncSelection(SelectionDirection direction);

  // The window's commands on the selection (synchronised from the view first).
  void CheckInSelected();
  void DeleteSelected();
  // The check-out comment of `first` shown, and a changed one written on every selected
  // element.
  void EditCheckOutComment(NOTEID first);
  void CreateCheckoutReport();
  void CreateChangeReport();

  // What the window reads and sets.
  SourceControlEngine& Engine() { return m_engine; }
  DBHANDLE Database() const { return m_db.handle; }
  CKRVNoteSet* Elements() const { return m_elements.get(); }
  NOTEID NoteToSelect() const { return m_noteToSelect; }
  bool IsTreeView() const { return m_treeView; }
  void SetTreeView(bool tree) { m_treeView = tree; }
  void RequestRestart() { m_restart = true; }

 private:
  // The run: one pass of the loop (false ends the session), the elements read, and the
  // question a configuration failure asks (what the user chose).
  bool RunOnce(const SessionWindowProc& window);
  KRVSTATUS LoadElements(const INolvaDbConfig& config);
  enum ConfigAnswer { CONFIG_GIVE_UP, CONFIG_GO_ON_WITHOUT, CONFIG_INSPECT };
  ConfigAnswer AskAboutConfiguration(KRVSTATUS status, const NolvaConfigProblem& problem);

  // The commands' selection: a note-id table of the selected elements, and the check-out
  // comment proposed for a one-element command.
  KRVSTATUS SelectedIds(CINAPTableHandle& table);
  CKRVString ProposedComment(NOTEID noteId);
  void RunOnSelection(const std::function<KRVSTATUS(NOTEID, CKRVString*)>& one,
                      const std::function<KRVSTATUS(DHANDLE, CKRVString*)>& many);

  // The selection carried one way between a view and the set.
  void SelectionFromList();
  void SelectionFromTree();
  void SelectionToList();
  void SelectionToTree();

  SourceControlEngine& m_engine;
  CINAPDbHandle m_db;
  std::unique_ptr<CKRVNoteSet> m_elements;
  CNOLVAListCtrl* m_list = nullptr;
  CNOLVAUITree* m_tree = nullptr;
  ElementKindNames m_kindNames;  // the rows' kind names, loaded once
  NOTEID m_noteToSelect;
  bool m_treeView;
  bool m_restart = false;
  // The user chose to go on although the configuration could not be read: the window
  // runs with source control off.
  bool m_withoutSourceControl = false;
};

// The frame's work of the library: the context opened, the database opened by its path
// (a failure reported unless it was), the session run with `window`, the context closed.
// Always 0.
KRVSTATUS RunSourceControlSession(const char* path, NOTEID noteToSelect, const SessionWindowProc& window);
