// CDIFFNPreviewDialog: the left and right design element of one node pair drawn side by
// side by their preview editors, each under its session caption, the two views scrolling
// together. "Expand Tabbed tables" lays both out again with every row of tabbed tables.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "compare/maindialog/Preview.h"
#include "core/string/KRVString.h"

// The first platform release whose previews can expand tabbed tables.
constexpr uint16_t EXPAND_TABBED_TABLES_RELEASE = 5;
// Layout flags every preview is laid out with.
constexpr int PREVIEW_LAYOUT_FLAGS = 4;

class CDIFFNPreviewDialog : public CDialog {
 public:
  // Either editor may be null; both stay the caller's. Captions are LMBCS.
  CDIFFNPreviewDialog(CKRVEditor* leftEditor, CKRVEditor* rightEditor, const CKRVString& leftCaption,
                      const CKRVString& rightCaption, CWnd* parent = nullptr);

  // The other view of the dialog, or null for a window that is neither.
  CPreview* TwinOf(const CWnd* view);
  CTwinPreview& GetView(bool left) { return left ? m_leftView : m_rightView; }

  // The platform's major release (0 when unknown); tests set another before the dialog runs.
  uint16_t m_platformMajor;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnExpandTabbedTables();
  DECLARE_MESSAGE_MAP()

 private:
  // The right editor, then the left, laid out at the client width.
  void LayoutEditors();
  void Layout(int cx, int cy);

  CTwinPreview m_leftView;
  CTwinPreview m_rightView;
  CKRVString m_leftCaption;
  CKRVString m_rightCaption;
  bool m_firstLayout = true;
  int m_closeWidth = 0, m_closeHeight = 0, m_captionHeight = 0;
};
