// On orders.nsf, a database without an icon note: its first group object (which makes the
// icon note) is created from two forms, a refresh prohibition resynchronises the pane,
// which keeps one "Group Objects" header, and the group object's editor opens: its member
// tree shows the database as the pane does, and no control hides another.
#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "holb/CHOLBNEditGrpObjDlg.h"
#include "holb/CHOLBNMainDialog.h"

namespace {

std::string GroupHeaders(CDialogHandle& main, const char* when) {
  const int headers = HeaderCount(main, IDC_HOLB_DATABASE_PANE, DESIGN_KIND_GROUP_OBJECT);
  return headers == 1 ? "" : std::to_string(headers) + " group-object headers " + when + "\n";
}

}  // namespace

std::string EditFirstGroupObject(CScriptedDriver& driver, CDialogHandle& main) {
  std::string problems = ExpandAll(main, IDC_HOLB_DATABASE_PANE);
  problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Order", "Invoice"});
  driver.ExpectDialog(IDD_HOLB_NEW_GROUP_OBJECT, [](CDialogHandle& name) {
    name.Type(IDC_HOLB_GROUP_OBJECT_NAME, u"Billing");
    name.Click(IDOK);
  });
  if (!main.ChooseMenuCommand(HOLB_CMD_CREATE_GROUP_OBJECT)) problems += "Create Group Object failed\n";
  problems += GroupHeaders(main, "after the creation");

  problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Order"});
  if (!main.ChooseMenuCommand(HOLB_CMD_PROHIBIT_SELECTED)) problems += "Prohibit Design Refresh failed\n";
  problems += GroupHeaders(main, "after the resync");

  const AUINode* database = EntryData(main, IDC_HOLB_DATABASE_PANE, 0);
  const std::string shown = database ? NodeText(*database) : "";
  problems += ExpandAll(main, IDC_HOLB_DATABASE_PANE);
  problems += SelectEntries(main, IDC_HOLB_DATABASE_PANE, {"Billing"});
  driver.ExpectDialog(IDD_HOLB_EDIT_GROUP_OBJECT, [shown](CDialogHandle& editor) {
    std::string seen = Overlaps(editor);
    const AUINode* node = EntryData(editor, IDC_HOLB_MEMBER_TREE, 0);
    const std::string tree = node ? NodeText(*node) : "";
    if (shown.empty() || tree != shown) seen += "the member tree shows '" + tree + "', the pane '" + shown + "'\n";
    editor.Screenshot(ScriptPicture("holb_edit_group_object.png"));
    if (!seen.empty()) editor.Fail(seen);
    editor.Click(IDCANCEL);
  });
  if (!main.ChooseMenuCommand(HOLB_CMD_EDIT_GROUP_OBJECT)) problems += "Edit Group Object failed\n";
  return problems;
}
