/*
 * Reads and drives the main window's list panes for the flows. A lookup walks the rows from
 * list-box item data through the tree node to the library's node and compares its text; the row
 * index found is then turned into mouse messages at that row. Helpers that act on the window
 * return their problems as text, empty on success, so a flow can append them and carry on.
 */
#include "ScriptPanes.h"


#include "afxext.h"
#include "core/opendb/OpenFileDialog.h"
#include "holb/CHOLBNMainDialog.h"
#include "win/api.h"

std::string ScriptPicture(const char* name) { return DriverScriptSetting("HOLB_SCRIPT_PICTURES") + "/" + name; }

const AUINode* EntryData(CDialogHandle& dialog, UINT list, int index) {
  const auto* node = reinterpret_cast<const ATreeNode*>(SendMessage(dialog.Item(list), LB_GETITEMDATA, index, 0));
  // Null covers a row without a tree node only. For an index outside the list LB_GETITEMDATA
  // answers LB_ERR, which is not zero, so callers pass an existing row.
  return node ? reinterpret_cast<const AUINode*>(node->item.lParam) : nullptr;
}

std::string NodeText(const AUINode& node) {
  // Not the empty text: the library frees the buffer it replaces, and this module's empty
  // text is a static of its own.
  CKRVString text("?");
  node.GetText(&text, AUI_TEXT_TITLE_ONLY);
  return text.GetText();
}

int IndexOf(CDialogHandle& dialog, UINT list, const std::string& text) {
  const int count = dialog.Count(list);
  for (int index = 0; index < count; ++index) {
    const AUINode* data = EntryData(dialog, list, index);
    // The first match in list order wins when two elements share a title.
    if (data && !data->IsHeader() && NodeText(*data) == text) return index;
  }
  return -1;
}

int HeaderCount(CDialogHandle& dialog, UINT list, DesignElementKind kind) {
  int headers = 0;
  for (int index = 0; index < dialog.Count(list); ++index) {
    const AUINode* data = EntryData(dialog, list, index);
    if (data && data->IsHeader() && data->GetKind() == kind) ++headers;
  }
  return headers;
}

std::string SelectEntries(CDialogHandle& main, UINT pane, const std::vector<std::string>& texts) {
  std::string problems;
  HWND list = main.Item(pane);
  for (size_t at = 0; at < texts.size(); ++at) {
    const int index = IndexOf(main, pane, texts[at]);
    RECT item{};
    if (index < 0 || SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
      problems += "pane " + std::to_string(pane) + " lacks " + texts[at] + "\n";
      continue;
    }
    // The driver's mouse holds no keys, so the messages carry them.
    const LPARAM point = MAKELPARAM(item.right - 20, (item.top + item.bottom) / 2);
    // For Alpha, Beta, Gamma the keys are 0, MK_CONTROL, MK_CONTROL: the plain click drops the
    // earlier selection, the others add to it.
    const WPARAM keys = at > 0 ? MK_CONTROL : 0;
    SendMessage(list, WM_LBUTTONDOWN, keys | MK_LBUTTON, point);
    SendMessage(list, WM_LBUTTONUP, keys, point);
  }
  return problems;
}

std::string ExpandAll(CDialogHandle& main, UINT pane) {
  ::SetFocus(main.Item(pane));
  return main.ChooseMenuCommand(HOLB_CMD_EXPAND_ALL) ? "" : "Expand All failed\n";
}

std::string OpenLibrary(CScriptedDriver& driver, CDialogHandle& main, const char16_t* file) {
  // The answer is registered before the command that raises the dialog. The lambda keeps the
  // pointer, not the text, so the name must outlive the dialog; callers pass literals.
  driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [file](CDialogHandle& open) {
    open.Type(IDC_KRV_OPEN_FILE_NAME, file);
    open.Click(IDOK);
  });
  return main.ChooseMenuCommand(HOLB_CMD_OPEN_LIBRARY) ? "" : "Library > Open failed\n";
}

std::string Overlaps(const CDialogHandle& dialog) {
  std::string lines;
  for (const std::string& pair : dialog.OverlappingControls())
    lines += "dialog " + std::to_string(dialog.TemplateId()) + " overlaps: " + pair + "\n";
  return lines;
}
