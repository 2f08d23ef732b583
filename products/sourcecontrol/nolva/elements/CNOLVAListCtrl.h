// CNOLVAListCtrl: the main window's flat list of design elements, a report list of nine
// columns whose rows it owns (one ElementRow each, texts and pictures answered on demand).
// It sorts by a column through the element order, draws each row in the font its state
// asks for, shows a checked-out row's owner, time and comment as a tooltip, and through
// its header keeps hidden columns from being sized open.
#pragma once
#include <memory>
#include <string>

#include "afxcmn.h"
#include "core/string/KRVString.h"
#include "nolva/elements/CNOLVAHeaderCtrl.h"
#include "nolva/elements/ElementColumns.h"
#include "nolva/elements/ElementDrawing.h"
#include "nolva/elements/ElementRow.h"

class CNOLVAListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CNOLVAListCtrl)

 public:
  // Making the window, or taking a dialog's control; the header is subclassed with it.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassList(UINT id, CWnd* parent);

  // The nine columns at width 10 with full-row select, draggable titles and the kinds'
  // pictures, the list hidden while they are made; then the saved widths: with a
  // comma-separated text each number in turn, the columns it does not reach hidden; without
  // one, columns 0 to 7 sized to their titles and the Language column hidden.
  void CreateColumns(const CKRVString* savedWidths);
  // Hiding (width 0) and showing (sized to its title) a column; the header keeps the list.
  void HideColumn(int column);
  void ShowColumn(int column);
  CNOLVAHeaderCtrl& Header() { return m_header; }
  // The index of the header item under a screen point, -1 when none.
  int HeaderHitTest(CPoint screen) const;

  // Rows: added at the end (the list owns them from here), read back, sorted.
  int AddRow(std::unique_ptr<ElementRow> row);
  ElementRow* RowAt(int index) const;
  void SortByColumn(int column);
  int SortColumn() const { return m_sortColumn; }

  // The window's font records, for drawing.
  void SetDrawFonts(const ElementDrawFonts& fonts) { m_fonts = fonts; }

  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Answers its own texts, pictures, drawing, title clicks and row deletions.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void AnswerDisplayInfo(NMLVDISPINFOW& info) const;
  void SizeToTitle(int column);
  // The tooltip's text of a row (owner, checked-out time, comment).
  std::u16string ToolTipText(const ElementRow& row) const;

  CNOLVAHeaderCtrl m_header;
  CImageList m_images;
  ElementDrawFonts m_fonts;
  int m_sortColumn = ELEMENT_COLUMN_TYPE;
  mutable std::u16string m_tip;      // the text the tooltip asked for last
};

// A time as the list shows it ("" for no time), at most 255 characters.
std::u16string ElementTimeText(const TIMEDATE& time);
