// CNOLVAListCtrl: the main window's flat list of design elements, an owner-data report
// list of nine columns: it owns its rows (one ElementRow each, in the order shown) and
// answers their texts and pictures when they are shown. It sorts by a column through the
// element order, draws each row in the font its state asks for, shows a checked-out row's
// owner, time and comment as a tooltip, and through its header keeps hidden columns from
// being sized open.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "afxcmn.h"
#include "core/string/KRVString.h"
#include "nolva/elements/CNOLVAHeaderCtrl.h"
#include "nolva/elements/ElementColumns.h"
#include "nolva/elements/ElementDrawing.h"
#include "nolva/elements/ElementRow.h"

class CNOLVAListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CNOLVAListCtrl)

 public:
  // Making the window (always owner-data), or taking a dialog's control (made with
  // LVS_OWNERDATA); the header is subclassed with it.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL SubclassList(UINT id, CWnd* parent);

  // The nine columns at width 10 with full-row select, draggable titles and the kinds'
  // pictures, the list hidden while they are made; then the saved widths: with a
  // comma-separated text each number in turn, the columns it does not reach hidden; without
  // one, columns 0 to 7 sized to their titles and the Language column hidden, and the list
  // fitting its columns to what they show until the user sizes one.
  void CreateColumns(const CKRVString* savedWidths);
  // The shown columns sized to their texts and titles within the list's width; when they do
  // not all fit the comment gives way first, then the widest. Done at each fill, column
  // shown and resize (LayOut) while FitsColumnsToTexts.
  void FitShownColumns();
  bool FitsColumnsToTexts() const { return m_fitsToTexts; }
  // Hiding (width 0) and showing (sized to its title) a column; the header keeps the list.
  void HideColumn(int column);
  void ShowColumn(int column);
  CNOLVAHeaderCtrl& Header() { return m_header; }
  // The index of the header item under a screen point, -1 when none.
  int HeaderHitTest(CPoint screen) const;

  // Rows: made in place at the end by `build`, kept when it answers true (null otherwise),
  // and shown once the fill ends with ShowAddedRows, which gives the list its count in one
  // go; read back (null outside the rows); sorted with their selection and focus.
  // DeleteAllItems frees them.
  ElementRow* AddRow(const std::function<bool(ElementRow&)>& build);
  void ShowAddedRows();
  ElementRow* RowAt(int index) const;
  void SortByColumn(int column);
  int SortColumn() const { return m_sortColumn; }

  // The window's font records, for drawing; the list measures with the widest.
  void SetDrawFonts(const ElementDrawFonts& fonts) {
    m_fonts = fonts;
    UseWidestElementFont(*this, fonts);
  }

  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Answers its own texts, pictures, drawing, title clicks and row deletions.
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void AnswerDisplayInfo(NMLVDISPINFOW& info) const;
  // The rows' selection and focus, which the list keeps by index, moved with a new order
  // (`order[i]` the old index of the row now at i).
  void MoveStates(const std::vector<size_t>& order);
  void SizeToTitle(int column);
  // The tooltip's text of a row (owner, checked-out time, comment).
  std::u16string ToolTipText(const ElementRow& row) const;

  // Every row of this fill (a deleted one until all go), in blocks that are never moved.
  std::vector<std::vector<ElementRow>> m_store;
  std::vector<ElementRow*> m_rows;  // in the order shown
  CNOLVAHeaderCtrl m_header;
  CImageList m_images;
  ElementDrawFonts m_fonts;
  int m_sortColumn = ELEMENT_COLUMN_TYPE;
  bool m_fitsToTexts = false;  // no saved widths and none the user set
  mutable std::u16string m_tip;      // the text the tooltip asked for last
};

// A time as the list shows it ("" for no time), at most 255 characters.
std::u16string ElementTimeText(const TIMEDATE& time);
