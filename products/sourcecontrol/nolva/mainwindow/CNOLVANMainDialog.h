// CNOLVANMainDialog: the source-control product's modal main window over one session. It
// shows the database's elements as the flat list or the categorised tree, hands every
// element command to the session or the engine and refreshes its views afterwards, and
// keeps its presentation settings in the suite's settings file (section NOLVA).
#pragma once
#include <memory>

#include "core/controls/KRVHelpDialog.h"
#include "core/entry/ProductResult.h"
#include "core/fonts/FontRecord.h"
#include "core/handles/INAPHandle.h"
#include "nolva/elements/CNOLVAListCtrl.h"
#include "nolva/elements/CNOLVAUITree.h"
#include "nolva/elements/ElementDrawing.h"
#include "nolva/mainwindow/MainWindowIds.h"
#include "nolva/mainwindow/MainWindowSettings.h"

class SourceControlSession;

class CNOLVANMainDialog : public CKRVHelpDialog {
 public:
  explicit CNOLVANMainDialog(SourceControlSession& session, CWnd* parent = nullptr);
  ~CNOLVANMainDialog() override;

  // The parts, for the tests.
  CNOLVAListCtrl& List() { return m_list; }
  CNOLVAUITree& Tree() { return m_tree; }
  const MainWindowSettings& Settings() const { return m_settings; }
  const CKRVString& CaptionText() const { return m_caption; }

 protected:
  BOOL OnInitDialog() override;
  // Enter ends nothing: the window ends by Exit, its close box or Escape.
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  afx_msg void OnSize(UINT type, int width, int height);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnSysCommand(UINT id, LPARAM lParam);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct Command;
  static const Command COMMANDS[];

  // Opening and closing (CNOLVANMainDialog.cpp).
  void CreateTree();
  void ApplySettings();
  void ShowStartElement();
  void LayOut();
  void SaveSettings();

  // The fonts: made from the records, handed to both views (MainWindowFonts.cpp).
  void CreateFonts();
  void DeleteFonts();
  void ChooseFont(int record);
  void RestoreDefaultFonts();

  // Element commands and views (MainWindowCommands.cpp).
  void Refresh();
  void RunOnSelection(UINT command);
  void SwitchView();
  void ShowHistory();
  void CompareWithPrevious();
  void EditCheckOutComment();
  void SelectDependencies();
  void SelectAll();
  void MakeVersion();
  void ClientInfo();
  void RemoveSourceControlItems();
  void ToggleToolTips();
  void ToggleIgnoreCase();
  void ToggleHideLinked();
  void ToggleColumn(int column);
  void HideColumnUnderCursor();
  void CheckMenu(UINT command, bool checked);
  void OnListKey(UINT key);
  // The row or node of the element the History and Compare commands work on; null when none.
  const ElementRow* CurrentElement();
  bool IsTreeShown() const;

  SourceControlSession& m_session;
  CNOLVAListCtrl m_list;
  CKRVString m_caption;
  MainWindowSettings m_settings;
  HFONT m_fonts[ELEMENT_FONT_COUNT] = {};
  ElementDrawFonts m_drawFonts;
  int m_columnUnderCursor = -1;
  CNOLVAUITree m_tree;
  bool m_laidOut = false;  // the controls exist
};

// The work of the product's entry frame: the session on the database at `path` with this
// window as its window. Always 0.
KRVSTATUS RunNolvaMainWindow(const char* path, NOTEID noteId, ProductResult* result);
