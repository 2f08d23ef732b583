// CDAXRNReplaceDialog: the replace window of interactive runs. It shows one text part with
// matches in the replace editor, the current match selected, over a preview of the design
// element when the run has one; the user steps through the matches, replaces some or all,
// edits by hand, skips the rest of the note or cancels the run. The part is written when
// the window finishes it, and the result tells the engine how to go on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "afxwin.h"
#include "core/string/KRVString.h"
#include "replace/DAXREditCtrl.h"
#include "replace/PartWriter.h"

class CPreview;
struct MatchSegmentList;

// The window's template, its controls and icon, as the library's resource script has them.
enum : UINT { IDD_DAXR_REPLACE = 130, IDI_DAXR_REPLACE = 648 };
enum : int {
  IDC_DAXR_FIND_NEXT = 1015,
  IDC_DAXR_REPLACE = 1016,
  IDC_DAXR_REPLACE_ALL = 1020,
  IDC_DAXR_REPLACE_LABEL = 1021,
  IDC_DAXR_LOCATION = 1022,
  IDC_DAXR_EDITOR = 1023,
  IDC_DAXR_SKIP_NOTE = 1031,
  IDC_DAXR_PREVIEW = 100,
};
// The settings section the window's placement is kept in.
constexpr char DAXR_SETTINGS_SECTION[] = "Pendax";

class CDAXRNReplaceDialog : public CDialog {
 public:
  // The part as the engine hands it to the decision function; `text` is its chunk.
  CDAXRNReplaceDialog(int32_t kind, const CKRVString& text, MatchSegmentList& segments, SearchRun* run,
                      uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* location, CWnd* parent = nullptr);
  ~CDAXRNReplaceDialog() override;

  // What the window tells the engine once it has ended.
  KRVSTATUS GetResult() const { return m_result; }

  // The editor's set-up and text, and its colouring on request.
  void SetupStyles();
  void SetEditorText(const std::u16string& text);
  afx_msg void OnStyleNeeded(NMHDR* header, LRESULT* result);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Commands, layout and placement.
  afx_msg void OnFindNext();
  afx_msg void OnReplace();
  afx_msg void OnReplaceAll();
  afx_msg void OnSkipNote();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Start-up pieces: sizes measured, the preview, the texts of the caption and labels, the
  // buttons the part allows.
  void MeasureControls();
  void CreatePreview();
  void ShowTexts();
  void EnableButtons();
  void Layout(int width, int height);
  void ScrollPreviewToMatch();

  // The working text and its segments: loaded into the editor, rebuilt after a hand edit,
  // restored from the part, and the match after the current end.
  void LoadEditorText();
  void RebuildSegments();
  void MeasureSegments();
  void RestoreWorkingText();
  void SyncWithEditor();
  void SelectNextMatch();
  void SelectCurrentMatch();
  void MarkAllRemaining();
  // Moves to the next match, or finishes the part when none is left.
  void GoToNextMatch();
  // Writes the part; an error keeps the window with the error range selected.
  void FinishPart();
  bool IsFindOnly() const;

  KRVSTATUS m_result = 0;
  ReplacePart m_part;
  MatchSegmentList& m_segments;
  const CKRVString& m_text;
  int m_current = -1;         // index of the current match segment, -1 none
  uint32_t m_currentEnd = 0;  // editor position just after the current match
  CKRVString m_workingText;
  bool m_workingTooLong = false;  // a hand edit longer than a chunk can hold
  uint16_t m_outStart = 0;        // the out buffer's used size before the part
  std::u16string m_replacement;
  std::string m_replacementUtf8;
  CDAXREditCtrl m_editor;
  std::unique_ptr<CPreview> m_preview;
  PartWriteOutcome m_outcome;
  bool m_handEdited = false;
  int m_buttonWidth = 0;
  int m_buttonHeight = 0;
  int m_labelHeight = 0;
  int m_replaceLabelWidth = 0;  // as the template has it
  bool m_scrollPending = true;
};
