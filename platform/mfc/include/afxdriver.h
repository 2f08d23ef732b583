// Scripted driver for tests: answers modal dialogs by template id and message boxes from a
// script, acting through the same routines a user's typing and clicking reach, and
// reading back what the controls show. An unexpected dialog or box fails at once. A
// program with no driver of its own (a product started by krvrun) gets one from the
// library $MFC_DRIVER_SCRIPT names: its MfcDriverScriptStart, called at the first modal
// loop, box or common dialog, installs it.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "afxbox.h"
#include "commctrl.h"
#include "winuser.h"

// A dialog that is open, seen the way a user sees it.
class CDialogHandle {
 public:
  explicit CDialogHandle(HWND dialog);
  HWND Hwnd() const { return m_hWnd; }
  UINT TemplateId() const;
  HWND Item(UINT id) const;

  // Acting as the user: type into an edit, editable combo or source-text control, click a
  // button, pick an entry of a combo or list box (ctrl adds to a multiple selection),
  // press a key.
  bool Type(UINT id, const std::u16string& text);
  bool Click(UINT id);
  // Clicks a check box or radio button until it shows the wanted state.
  bool Check(UINT id, int state);
  bool Select(UINT id, int index, bool ctrl = false);
  bool SelectText(UINT id, const std::u16string& text);
  bool DoubleClick(UINT id, int index);
  bool PressKey(UINT id, UINT virtualKey);
  bool Close();

  // List views, as the user's mouse reaches them: a cell, a column title, a divider
  // (dragged by dx pixels; the owner may refuse the sizing).
  bool ClickCell(UINT id, int row, int column, bool ctrl = false);
  bool DoubleClickCell(UINT id, int row, int column);
  bool RightClickCell(UINT id, int row, int column);
  bool ClickColumnHeader(UINT id, int column);
  bool PointAtDivider(UINT id, int column);
  bool DragDivider(UINT id, int column, int dx);
  // Drags a column's title dx pixels from its middle (to another place in the order).
  bool DragColumnTitle(UINT id, int column, int dx);
  // Edits a row's label as the user does: clicks the row, clicks its label again and waits
  // out the double-click time; once the edit opens, types the text and ends with the key
  // (VK_RETURN keeps the text, VK_ESCAPE drops it). Fails when no edit opens.
  bool EditLabel(UINT id, int row, const std::u16string& text, UINT endKey = VK_RETURN);

  // Tree views: a click on an item's label, button or check box (ctrl held for marking),
  // and a rest on an item (the info tip then shows).
  enum class TreePart { Label, Button, CheckBox };
  bool ClickTreeItem(UINT id, HTREEITEM item, TreePart part = TreePart::Label, bool ctrl = false);
  bool DoubleClickTreeItem(UINT id, HTREEITEM item);
  bool HoverTreeItem(UINT id, HTREEITEM item);

  // The mouse anywhere: moves, a right click, a drag from a point of one window to a
  // point of another (press, moves through the windows under the pointer, release), a
  // rest for the hover time, and wheel turns (positive: away from the user). Points are
  // client coordinates.
  bool MoveMouse(HWND window, POINT client);
  bool Drag(HWND from, POINT fromClient, HWND to, POINT toClient, int steps = 4);
  bool RightClick(HWND window, POINT client);
  void Hover(HWND window, POINT client, int milliseconds);
  bool Wheel(HWND window, int delta);
  // Uses a window's scroll bar (SB_HORZ or SB_VERT) with an SB_ code, as a click on its
  // arrows or page area, or a drag of its thumb to thumbPos, would.
  bool UseScrollBar(HWND window, int bar, UINT code, int thumbPos = 0);
  // Panes: a tab of a tab control; a toolbar button by its command (a click, or a rest
  // answering the tooltip it shows); a command of the dialog's menu bar, chosen as a user
  // does (its popup opens first, so command UI applies; a grey item fails); the mouse
  // buttons pressed and released apart, for drags a script ends its own way.
  bool ClickTab(UINT id, int index);
  bool ClickToolButton(UINT toolbarId, UINT command);
  std::u16string ToolButtonTip(UINT toolbarId, UINT command);
  bool ChooseMenuCommand(UINT command);
  bool PressMouse(HWND window, POINT client, bool right = false);
  bool ReleaseMouse(HWND window, POINT client, bool right = false);
  // The mouse on a window's scroll bar (SB_HORZ or SB_VERT): a click on an arrow or on the
  // track beside the thumb, named by the code a click there sends (SB_LINEUP, SB_LINEDOWN,
  // SB_PAGEUP, SB_PAGEDOWN), the button held down for holdMs (a held arrow or track
  // repeats), and a drag of the thumb to where it shows position pos.
  bool ClickScrollBar(HWND window, int bar, UINT code, int holdMs = 0);
  bool DragScrollThumb(HWND window, int bar, int pos);

  // Reading back what is shown.
  std::u16string Text(UINT id) const;
  int CheckState(UINT id) const;
  int Selection(UINT id) const;
  int Count(UINT id) const;
  std::u16string ItemText(UINT id, int index) const;
  bool IsEnabled(UINT id) const;
  bool IsVisible(UINT id) const;
  int ProgressPos(UINT id) const;
  // List views: cell texts and images as drawn (after the owner's callbacks), the
  // selected rows, the focused row, column widths and their order from left to right.
  std::u16string CellText(UINT id, int row, int column) const;
  int CellImage(UINT id, int row) const;
  std::vector<int> SelectedRows(UINT id) const;
  int FocusedRow(UINT id) const;
  int ColumnWidth(UINT id, int column) const;
  std::vector<int> ColumnOrder(UINT id) const;
  // Tree views: the items below one (the top items for null) and an item's text, the
  // caret, an item's check box (its state image: 1 unchecked, 2 checked), whether it is
  // expanded, and the info tip shown for the item under the pointer.
  std::vector<HTREEITEM> TreeChildren(UINT id, HTREEITEM parent) const;
  std::u16string TreeItemText(UINT id, HTREEITEM item) const;
  HTREEITEM TreeCaret(UINT id) const;
  int TreeCheck(UINT id, HTREEITEM item) const;
  bool TreeExpanded(UINT id, HTREEITEM item) const;
  std::u16string TreeInfoTip(UINT id) const;
  // The tooltip shown after the pointer moves to a point of a window (empty: none).
  std::u16string ToolTipAt(HWND window, POINT client);
  // Control rectangle in the dialog's client coordinates.
  RECT Rect(UINT id) const;
  // Every control's id, class and text, one per line (for failure messages).
  std::string Describe() const;
  // The dialog's layout faults, searched among the visible controls of each window of the
  // dialog (its child pages too): controls whose rectangles overlap, as "id (text) / id
  // (text)" (a group box or tab control holding a control whole is no overlap); text that
  // does not fit its control, as "id (text): "what" needs N px across|down, has M" (labels,
  // buttons, check boxes, group box titles, an edit box's line, and the texts a control
  // paints: list cells and column titles, tree items cut by the tree's edge, owner-drawn
  // items); and "id (text): a picture covers "what"" for a picture painted over a text.
  std::vector<std::string> OverlappingControls() const;
  // Saves the dialog as a PNG file; a picture is taken where the layout is meant to be
  // seen, so its layout faults (above) become failures of the running driver.
  bool Screenshot(const std::string& pngPath) const;

  // Lets the dialog's own loop run for a while (timers, posted messages).
  void Wait(int milliseconds) const;
  // Records a failure on the driver that runs this dialog.
  void Fail(const std::string& message) const;

 private:
  // The client point at the middle of a list cell or column title, and the header.
  bool CellPoint(UINT id, int row, int column, POINT& at) const;
  HWND ListHeader(UINT id) const;
  bool ClickAt(HWND window, POINT client, UINT down, UINT up, WPARAM keys);
  bool TypeInto(HWND control, const std::u16string& text);
  bool TreePoint(UINT id, HTREEITEM item, TreePart part, POINT& at) const;
  // The client point at a distance along a shown scroll bar, across its middle.
  bool ScrollBarPoint(HWND window, int bar, int along, POINT& at) const;

  HWND m_hWnd;
};

class CScriptedDriver : public IBoxService {
 public:
  using DialogScript = std::function<void(CDialogHandle&)>;

  // Installs itself as the box service and the modal-loop hook; restores both on delete.
  CScriptedDriver();
  ~CScriptedDriver() override;
  CScriptedDriver(const CScriptedDriver&) = delete;
  CScriptedDriver& operator=(const CScriptedDriver&) = delete;

  // Expectations, met in order: the next modal dialog has this template id and runs the
  // script inside its loop; the next box gets this answer (textPart, when given, must be
  // part of its text).
  void ExpectDialog(UINT templateId, DialogScript script);
  void ExpectBox(int answer, const std::u16string& textPart = u"");
  // The next popup menu picks this command (0 closes it without a choice).
  void ExpectMenu(UINT command);
  // The next file dialog answers this path (empty: the user cancels); the next font
  // dialog answers this font and colour, or is cancelled.
  void ExpectFileDialog(const std::u16string& path);
  void ExpectFontDialog(const LOGFONTW& font, COLORREF color);
  void ExpectFontDialogCancel();

  // Failures so far plus expectations never met; empty when the script ran as written.
  std::string Finish();
  const std::vector<BoxRequest>& Boxes() const { return m_boxes; }
  const std::vector<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
  const std::vector<FontDialogRequest>& FontDialogs() const { return m_fontDialogs; }
  void SetLeftOpenTimeoutMs(int ms) { m_timeoutMs = ms; }
  void RecordFailure(const std::string& message) { m_failures.push_back(message); }

  int ShowMessageBox(const BoxRequest& request) override;
  std::optional<std::u16string> ShowFileDialog(const FileDialogRequest& request) override;
  std::optional<FontChoice> ShowFontDialog(const FontDialogRequest& request) override;
  // Called by the modal loop once it runs, and by popup menus.
  void OnModalLoop(HWND dialog, UINT templateId);
  UINT OnPopupMenu(HMENU menu);

  // The driver currently installed, if any.
  static CScriptedDriver* Current();

 private:
  enum class StepKind { Dialog, Box, Menu, FileDialog, FontDialog };
  struct Step {
    StepKind kind;
    UINT templateId;
    DialogScript script;
    int answer;
    std::u16string textPart;  // a box's text, a file dialog's path
    std::optional<FontChoice> font = std::nullopt;
  };
  // Takes the next step when it is of this kind; else records the surprise.
  bool TakeStep(StepKind kind, const std::string& surprise, Step& step);
  std::deque<Step> m_steps;
  std::vector<std::string> m_failures;
  std::vector<BoxRequest> m_boxes;
  std::vector<FileDialogRequest> m_fileDialogs;
  std::vector<FontDialogRequest> m_fontDialogs;
  IBoxService* m_previousBoxes;
  CScriptedDriver* m_previousDriver;
  int m_timeoutMs = 5000;
};

// A driver script's setting, read from the environment the test started the program with
// ("" when unset).
std::string DriverScriptSetting(const char* name);

// Saves what a window shows as a PNG file.
bool AfxSaveWindowImage(HWND hwnd, const std::string& pngPath);
