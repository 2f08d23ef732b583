// The driver of a krvrun process that starts the library manager on orders.nsf as a new
// user would: the template library opened, a form, its subform and a script library copied
// with inheritance (shown in bold), a group object made of the copies, the template's form
// changed and the database synchronised, then Exit. What was wrong goes to the file
// $HOLB_SCRIPT_REPORT ("" when all was as expected); a picture to $HOLB_SCRIPT_PICTURE.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "afxext.h"
#include "core/items/ItemText.h"
#include "core/opendb/OpenFileDialog.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/nodes/AUINode.h"
#include "holb/CHOLBNMainDialog.h"
#include "rivov/rivov.h"
#include "win/api.h"

namespace {

const std::vector<std::string> kCopied = {"Shipping", "Address Block", "Carriers"};

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The node data of a pane's list entry: the library's own objects, read through their
// virtual functions.
const AUINode* EntryData(CDialogHandle& main, UINT pane, int index) {
  const auto* node = reinterpret_cast<const ATreeNode*>(SendMessage(main.Item(pane), LB_GETITEMDATA, index, 0));
  return node ? reinterpret_cast<const AUINode*>(node->item.lParam) : nullptr;
}

int IndexOf(CDialogHandle& main, UINT pane, const std::string& text) {
  const int count = main.Count(pane);
  for (int index = 0; index < count; ++index) {
    const AUINode* data = EntryData(main, pane, index);
    if (!data || data->IsHeader()) continue;
    // Not the empty text: the library frees the buffer it replaces, and this module's
    // empty text is a static of its own.
    CKRVString title("?");
    data->GetText(&title, AUI_TEXT_TITLE_ONLY);
    if (text == title.GetText()) return index;
  }
  return -1;
}

// Selects the named entries of a pane as the user does: a click, then clicks with Ctrl
// held (the driver's mouse holds no keys, so the messages carry them).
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
    const LPARAM point = MAKELPARAM(item.right - 20, (item.top + item.bottom) / 2);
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

// The template's form changes: an item more, saved.
std::string ChangeTemplateForm(CDialogHandle& main) {
  const int index = IndexOf(main, IDC_HOLB_LIBRARY_PANE, "Shipping");
  const AUINode* data = index >= 0 ? EntryData(main, IDC_HOLB_LIBRARY_PANE, index) : nullptr;
  NOTEID id = 0;
  uint8_t unid[16];
  if (!data || data->GetNoteIdAndUnid(&id, unid) != NOERROR) return "the template's form has no note\n";
  DBHANDLE library = NULLHANDLE;
  NOTEHANDLE note = NULLHANDLE;
  if (DbOpenByPath("stdlib.ntf", &library) != NOERROR) return "the template does not open\n";
  std::string problems;
  if (NoteOpenById(library, id, 0, &note) != NOERROR || WriteTextItem(note, "Revision", CKRVString("2")) != NOERROR ||
      NoteSave(note, 0) != NOERROR)
    problems = "the template's form was not changed\n";
  if (note) NoteClose(note);
  DbClose(library);
  return problems;
}

}  // namespace

extern "C" WIN_EXPORT void MfcDriverScriptStart() {
  static CScriptedDriver driver;
  driver.ExpectDialog(IDD_HOLB_MAIN, [](CDialogHandle& main) {
    std::string problems;
    driver.ExpectDialog(IDD_KRV_OPEN_DATABASE, [](CDialogHandle& open) {
      open.Type(IDC_KRV_OPEN_FILE_NAME, u"stdlib.ntf");
      open.Click(IDOK);
    });
    if (!main.ChooseMenuCommand(HOLB_CMD_OPEN_LIBRARY)) problems += "Library > Open failed\n";
    problems += ExpandAll(main, IDC_HOLB_LIBRARY_PANE);
    problems += SelectEntries(main, IDC_HOLB_LIBRARY_PANE, kCopied);
    problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Orders (Local)"});
    main.Wait(100);  // the tool bar takes the selection's states on idle time
    if (!main.ClickToolButton(AFX_IDW_TOOLBAR, HOLB_CMD_COPY_INHERITED)) problems += "the copy button failed\n";

    problems += ExpandAll(main, IDC_HOLB_DATABASE_PANE);
    for (const std::string& text : kCopied) {
      const int index = IndexOf(main, IDC_HOLB_DATABASE_PANE, text);
      if (index < 0 || !EntryData(main, IDC_HOLB_DATABASE_PANE, index)->IsInherited())
        problems += text + " was not copied with inheritance\n";
    }
    main.Screenshot(Variable("HOLB_SCRIPT_PICTURE"));

    problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, kCopied);
    driver.ExpectDialog(IDD_HOLB_NEW_GROUP_OBJECT, [](CDialogHandle& name) {
      name.Type(IDC_HOLB_GROUP_OBJECT_NAME, u"Shipping Feature");
      name.Click(IDOK);
    });
    if (!main.ChooseMenuCommand(HOLB_CMD_CREATE_GROUP_OBJECT)) problems += "Create Group Object failed\n";

    problems += ChangeTemplateForm(main);
    problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Orders (Local)"});
    driver.ExpectDialog(IDD_HOLB_SYNC_OPTIONS, [](CDialogHandle& sync) {
      sync.Type(IDC_HOLB_SYNC_SERVER, u"Local");
      sync.Click(IDOK);
    });
    if (!main.ChooseMenuCommand(HOLB_CMD_SYNCHRONIZE)) problems += "Synchronize Design failed\n";
    problems += driver.Finish();
    std::ofstream(Variable("HOLB_SCRIPT_REPORT")) << problems;
    main.ChooseMenuCommand(HOLB_CMD_EXIT);
  });
}
