// CProfileResultsDialog: the window that shows one loaded snapshot: the run's total time,
// the profiled procedures with their aggregate times and, in tabs below, the child calls
// and the source of the selected procedure. It opens, saves and reloads snapshots and
// switches the display unit.
#pragma once
#include "afxcmn.h"
#include "common/ProfileResults.h"
#include "core/controls/KRVHelpDialog.h"
#include "viewer/CallTreeDlg.h"
#include "viewer/ChildCallsDlg.h"
#include "viewer/FunctionCallList.h"
#include "viewer/SourceDlg.h"

// Settings of the viewer, section "Samrel" of the suite's settings file.
constexpr char SAMREL_SETTINGS_SECTION[] = "Samrel";
constexpr char SAMREL_DISPLAY_UNITS_KEY[] = "DisplayUnits";
constexpr char SAMREL_TREE_VISIBLE_KEY[] = "TreeVisible";
// The window's smallest size in pixels.
constexpr int SAMREL_RESULTS_MIN_WIDTH = 355;
constexpr int SAMREL_RESULTS_MIN_HEIGHT = 480;

class CProfileResultsDialog : public CKRVHelpDialog {
 public:
  // The display unit comes from the settings; the destructor writes it back.
  explicit CProfileResultsDialog(CWnd* parent = nullptr);
  ~CProfileResultsDialog() override;

  // Runs the window modally on the snapshot at `path`.
  virtual INT_PTR RunWithPath(const CKRVString& path);
  void SetSnapshotPath(const CKRVString& path) { m_path = path; }
  const CKRVString& GetSnapshotPath() const { return m_path; }
  // Set while the window shows a finished run not yet saved elsewhere.
  void SetUnsaved(bool unsaved) { m_unsaved = unsaved; }
  bool IsUnsaved() const { return m_unsaved; }
  bool IsShown() const { return GetSafeHwnd() && IsWindowVisible(); }

  // Loads the snapshot (unless `readFile` is false: the loaded model is shown again) and
  // shows it; a snapshot that does not load ends the window.
  void LoadAndShow(bool readFile = true);

  const CProfileResults& GetModel() const { return m_model; }
  CFunctionCallList& GetFunctionList() { return m_list; }
  CSourceDlg& GetSourcePane() { return m_source; }
  CChildCallsDlg& GetChildCalls() { return m_children; }
  CCallTreeDlg& GetCallTree() { return m_callTree; }

 protected:
  BOOL OnInitDialog() override;
  // Close asks to save an unsaved run; Esc does not.
  void OnOK() override;
  afx_msg void OnClose();
  // Ends the window without the save question, when a load failed.
  afx_msg LRESULT OnEndWindow(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnTabChange(NMHDR* header, LRESULT* result);
  afx_msg void OnRowChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnOpen();
  afx_msg void OnSaveAs();
  afx_msg void OnSeconds();
  afx_msg void OnMilliseconds();
  afx_msg void OnErrors();
  afx_msg void OnCallTree();
  afx_msg void OnUpdateCallTree(CCmdUI* ui);
  afx_msg void OnUpdateSeconds(CCmdUI* ui);
  afx_msg void OnUpdateMilliseconds(CCmdUI* ui);
  afx_msg void OnUpdateErrors(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  bool LoadSnapshot();
  void ShowTotals();
  void FillList();
  void SetDisplayUnit(int32_t unit);
  void AddPage(CDialog& page, KRVSTATUS title);
  void Layout(int cx, int cy);
  void PlacePages();

  CProfileResults m_model;
  CKRVString m_path;
  bool m_unsaved = false;
  CFunctionCallList m_list;
  CTabCtrl m_tabs;
  CChildCallsDlg m_children;
  CSourceDlg m_source;
  CCallTreeDlg m_callTree;
};
