// On orders.nsf: the template library opened, a form, its subform and a script library
// copied with inheritance (shown in bold), a group object made of the copies, the
// template's form changed and the database synchronised.
#include "ScriptFlows.h"
#include "ScriptPanes.h"
#include "afxext.h"
#include "core/items/ItemText.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "holb/CHOLBNMainDialog.h"
#include "rivov/rivov.h"

namespace {

const std::vector<std::string> kCopied = {"Shipping", "Address Block", "Carriers"};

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

std::string CopyGroupAndSynchronise(CScriptedDriver& driver, CDialogHandle& main) {
  std::string problems = OpenLibrary(driver, main, u"stdlib.ntf");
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
  main.Screenshot(ScriptPicture("holb_krvrun_copied.png"));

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
  return problems;
}
