// The main window's commands in one table: what each runs, and when it is enabled (the
// panes' selection tests, the focused pane). Menus and the tool bar read the same table.
#include <algorithm>

#include "core/about/KRVNDialogsAbout.h"
#include "engine/copy/Clipboard.h"
#include "engine/options/HolbrineOptions.h"
#include "holb/CHOLBNMainDialog.h"

namespace {

using D = CHOLBNMainDialog;

// Selection tests of the command-state table.
enum : uint32_t {
  // These are plain numbers, so a change to the HOLB_TEST_* values has to be carried over here by
  // hand.
  TEST_LINKED = 0x9,               // an inherited element
  TEST_LIBRARY_NODE = 0x25,        // an element, database or group object
  TEST_ELEMENT_OR_DATABASE = 0x5,  // an element or a database
};

// A clipboard that cannot be opened or listed counts as having no notes. The handle is used only
// after the open has succeeded, and the work is done again at each call, since nothing is kept.
bool ClipboardHasNotes() {
  CINAPDbHandle clipboard;
  std::vector<NOTEID> ids;
  return OpenClipboard(false, &clipboard) == NOERROR && ListClipboardNotes(clipboard.handle, &ids) == NOERROR &&
         !ids.empty();
}

// Changes the option in place; CommandCheck reads the same options, so the menu's check mark
// follows at the next update.
void Toggle(bool* option) { *option = !*option; }

}  // namespace

// One entry covers the ids from first to last, both included. run gets the id itself, so an entry
// spanning a range can tell which item was chosen.
struct CHOLBNMainDialog::Command {
  UINT first;
  UINT last;
  void (*run)(D& d, UINT id);
  bool (*enabled)(D& d);  // null: always
};

// FindCommand takes the first entry whose range holds the id, so ranges must not overlap. The
// lambdas become plain function pointers and cannot capture, which is why all state is reached
// through d.
const CHOLBNMainDialog::Command CHOLBNMainDialog::COMMANDS[] = {
    {HOLB_CMD_OPEN_LIBRARY, HOLB_CMD_OPEN_LIBRARY, [](D& d, UINT) { d.OnOpenLibrary(); }, nullptr},
    {HOLB_CMD_CLOSE_LIBRARY, HOLB_CMD_CLOSE_LIBRARY, [](D& d, UINT) { d.m_library.CloseSelectedDatabases(); },
     [](D& d) { return d.m_library.TestSelection(HOLB_TEST_ELEMENT_OR_DATABASE); }},
    {HOLB_CMD_CLOSE_ALL_LIBRARIES, HOLB_CMD_CLOSE_ALL_LIBRARIES, [](D& d, UINT) { d.m_library.RemoveAllDatabases(); },
     [](D& d) { return d.m_library.GetDatabaseCount() > 0; }},
    {HOLB_CMD_OPEN_INHERITED_DATABASES, HOLB_CMD_OPEN_INHERITED_DATABASES,
     [](D& d, UINT) { d.OnOpenInheritedDatabases(); },
     [](D& d) { return d.m_library.TestSelection(TEST_LIBRARY_NODE); }},
    {HOLB_CMD_OPEN_INHERITED_ELEMENTS, HOLB_CMD_OPEN_INHERITED_ELEMENTS,
     [](D& d, UINT) { d.OnOpenInheritedElements(); },
     [](D& d) { return d.m_library.TestSelection(TEST_LIBRARY_NODE); }},
    {HOLB_CMD_FILTER, HOLB_CMD_FILTER, [](D& d, UINT) { d.OnFilter(); }, nullptr},
    {HOLB_CMD_CLEAR_FILTER, HOLB_CMD_CLEAR_FILTER, [](D& d, UINT) { d.m_library.SetFilter(nullptr); },
     [](D& d) { return d.m_library.GetFilter() != nullptr; }},
    {HOLB_CMD_RECENT_LIBRARY, HOLB_CMD_RECENT_LIBRARY + HOLB_RECENT_ENTRIES - 1,
     [](D& d, UINT id) { d.OpenRecentFile(d.m_library, static_cast<int>(id - HOLB_CMD_RECENT_LIBRARY), false); },
     nullptr},
    {HOLB_CMD_EXIT, HOLB_CMD_EXIT, [](D& d, UINT) { d.EndDialog(IDOK); }, nullptr},
    {HOLB_CMD_COPY, HOLB_CMD_COPY, [](D& d, UINT) { d.OnCopy(); },
     [](D& d) {
       // Two sources can be copied: the library's selection when that pane has the focus, or
       // selected text in the log.
       CWnd* focus = d.FocusPane();
       if (focus == &d.m_library) return d.m_library.TestSelection(HOLB_TEST_COPYABLE);
       int start = 0, end = 0;
       d.m_info.GetLog().GetSel(start, end);
       // The log counts only when the info pane has the focus and shows its log page; start equal
       // to end means that no text is selected.
       return focus == &d.m_info && d.m_info.GetCurrentTab() == HOLB_PAGE_LOG && start != end;
     }},
    {HOLB_CMD_PASTE, HOLB_CMD_PASTE, [](D& d, UINT) { d.OnPaste(); },
     [](D& d) { return d.FocusPane() == &d.m_database && ClipboardHasNotes(); }},
    {HOLB_CMD_SELECT_DEPENDENCIES, HOLB_CMD_SELECT_DEPENDENCIES, [](D& d, UINT) { d.OnSelectDependencies(); },
     [](D& d) {
       CWnd* focus = d.FocusPane();
       // The focus is compared with the two panes before the cast, which is valid only for a
       // window that is an AHolbrineTree.
       return (focus == &d.m_library || focus == &d.m_database) &&
              static_cast<AHolbrineTree*>(focus)->TestSelection(HOLB_TEST_COPYABLE);
     }},
    {HOLB_CMD_SELECT_ALL, HOLB_CMD_SELECT_ALL, [](D& d, UINT) { d.OnSelectAll(); }, nullptr},
    {HOLB_CMD_CLEAR_LOG, HOLB_CMD_CLEAR_LOG, [](D& d, UINT) { d.ClearLog(); }, nullptr},
    {HOLB_CMD_OPEN_DATABASE, HOLB_CMD_OPEN_DATABASE, [](D& d, UINT) { d.OnOpenDatabase(); }, nullptr},
    {HOLB_CMD_CLOSE_DATABASE, HOLB_CMD_CLOSE_DATABASE, [](D& d, UINT) { d.m_database.CloseSelectedDatabases(); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_ELEMENT_OR_DATABASE); }},
    {HOLB_CMD_CLOSE_ALL_DATABASES, HOLB_CMD_CLOSE_ALL_DATABASES,
     [](D& d, UINT) { d.m_database.RemoveAllDatabases(); },
     [](D& d) { return d.m_database.GetDatabaseCount() > 0; }},
    {HOLB_CMD_SAVE_DB_LIST, HOLB_CMD_SAVE_DB_LIST,
     [](D&, UINT) { Toggle(&HolbrineOptions::Get().saveDbListOnExit); }, nullptr},
    {HOLB_CMD_OPEN_USED_LIBRARIES, HOLB_CMD_OPEN_USED_LIBRARIES, [](D& d, UINT) { d.OnOpenUsedLibraries(); },
     [](D& d) { return d.m_database.GetDatabaseCount() > 0; }},
    {HOLB_CMD_SCAN_DEPENDENCIES, HOLB_CMD_SCAN_DEPENDENCIES, [](D& d, UINT) { d.OnScanDependencies(); },
     [](D& d) { return d.m_database.GetDatabaseCount() > 0; }},
    {HOLB_CMD_UNLINK_DATABASES, HOLB_CMD_UNLINK_DATABASES, [](D& d, UINT) { d.m_database.UnlinkSelectedDatabases(); },
     [](D& d) { return d.m_database.GetDatabaseCount() > 0; }},
    {HOLB_CMD_UNLINK_SELECTED, HOLB_CMD_UNLINK_SELECTED, [](D& d, UINT) { d.m_database.UnlinkSelectedElements(); },
     [](D& d) { return d.m_database.TestSelection(TEST_LINKED); }},
    {HOLB_CMD_PROHIBIT_ALL, HOLB_CMD_PROHIBIT_ALL, [](D& d, UINT) { d.SetNoRefresh(true, true); },
     [](D& d) { return d.m_database.TestSelection(TEST_ELEMENT_OR_DATABASE); }},
    {HOLB_CMD_PROHIBIT_SELECTED, HOLB_CMD_PROHIBIT_SELECTED, [](D& d, UINT) { d.SetNoRefresh(true, false); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_ELEMENT); }},
    {HOLB_CMD_ALLOW_ALL, HOLB_CMD_ALLOW_ALL, [](D& d, UINT) { d.SetNoRefresh(false, true); },
     [](D& d) { return d.m_database.TestSelection(TEST_ELEMENT_OR_DATABASE); }},
    {HOLB_CMD_ALLOW_SELECTED, HOLB_CMD_ALLOW_SELECTED, [](D& d, UINT) { d.SetNoRefresh(false, false); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_ELEMENT); }},
    {HOLB_CMD_SYNCHRONIZE, HOLB_CMD_SYNCHRONIZE, [](D& d, UINT) { d.OnSynchronize(); }, nullptr},
    {HOLB_CMD_CREATE_GROUP_OBJECT, HOLB_CMD_CREATE_GROUP_OBJECT, [](D& d, UINT) { d.OnCreateGroupObject(); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_ELEMENT); }},
    {HOLB_CMD_EDIT_GROUP_OBJECT, HOLB_CMD_EDIT_GROUP_OBJECT, [](D& d, UINT) { d.OnEditGroupObject(); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_GROUP_OBJECT); }},
    {HOLB_CMD_RECENT_DATABASE, HOLB_CMD_RECENT_DATABASE + HOLB_RECENT_ENTRIES - 1,
     [](D& d, UINT id) { d.OpenRecentFile(d.m_database, static_cast<int>(id - HOLB_CMD_RECENT_DATABASE), true); },
     nullptr},
    {HOLB_CMD_COMPARE, HOLB_CMD_COMPARE, [](D& d, UINT) { d.OnCompare(); },
     [](D& d) {
       AUINodeCounts library, database;
       d.m_library.CountSelection(&library, false);
       d.m_database.CountSelection(&database, false);
       // The two elements may come from either pane: one in each or both in the same one will do.
       // A group object or action selected in either pane disables the command, even with two
       // elements selected.
       return library.elements + database.elements == 2 && library.groupObjects + database.groupObjects == 0 &&
              library.actions + database.actions == 0;
     }},
    {HOLB_CMD_INHERIT_ON_COPY, HOLB_CMD_INHERIT_ON_COPY,
     [](D&, UINT) { Toggle(&HolbrineOptions::Get().inheritOnCopy); }, nullptr},
    {HOLB_CMD_SET_HISTORY_LOG, HOLB_CMD_SET_HISTORY_LOG, [](D& d, UINT) { d.OnSetHistoryLog(); }, nullptr},
    {HOLB_CMD_SHOW_LOG, HOLB_CMD_SHOW_LOG, [](D& d, UINT) { d.m_info.SelectTab(HOLB_PAGE_LOG); }, nullptr},
    {HOLB_CMD_SHOW_LIBRARY_PREVIEW, HOLB_CMD_SHOW_LIBRARY_PREVIEW,
     [](D& d, UINT) { d.m_info.SelectTab(HOLB_PAGE_LIBRARY); }, nullptr},
    {HOLB_CMD_SHOW_DATABASE_PREVIEW, HOLB_CMD_SHOW_DATABASE_PREVIEW,
     [](D& d, UINT) { d.m_info.SelectTab(HOLB_PAGE_DATABASE); }, nullptr},
    {HOLB_CMD_EXPAND_ALL, HOLB_CMD_EXPAND_ALL, [](D& d, UINT) { d.OnExpandAll(true); }, nullptr},
    {HOLB_CMD_COLLAPSE_ALL, HOLB_CMD_COLLAPSE_ALL, [](D& d, UINT) { d.OnExpandAll(false); }, nullptr},
    {HOLB_CMD_SHOW_ALIAS, HOLB_CMD_SHOW_ALIAS,
     [](D& d, UINT) {
       // Both panes are redrawn at once, so that what they show follows the changed option.
       Toggle(&HolbrineOptions::Get().showAlias);
       d.m_library.Invalidate();
       d.m_database.Invalidate();
     },
     nullptr},
    {HOLB_CMD_ABOUT, HOLB_CMD_ABOUT, [](D& d, UINT) { ShowAboutBox(&d); }, nullptr},
    {HOLB_CMD_HELP_TOPICS, HOLB_CMD_HELP_TOPICS, [](D& d, UINT) { d.OnHelp(); }, nullptr},
    {HOLB_CMD_COPY_INHERITED, HOLB_CMD_COPY_INHERITED,
     [](D& d, UINT) { d.m_library.CopyElementsTo(d.m_database, true, false); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_TARGET) && d.m_library.TestSelection(HOLB_TEST_COPYABLE); }},
    {HOLB_CMD_COPY_PLAIN, HOLB_CMD_COPY_PLAIN,
     [](D& d, UINT) { d.m_library.CopyElementsTo(d.m_database, false, false); },
     [](D& d) { return d.m_database.TestSelection(HOLB_TEST_TARGET) && d.m_library.TestSelection(HOLB_TEST_COPYABLE); }},
    {HOLB_COMMAND_DROP, HOLB_COMMAND_DROP,
     [](D& d, UINT) {
       // Turns the drop window into a pane. Windows other than the two trees give null, and the
       // cast gives the branches a common type.
       AHolbrineTree* target = d.m_dropTarget == &d.m_database  ? static_cast<AHolbrineTree*>(&d.m_database)
                               : d.m_dropTarget == &d.m_library ? &d.m_library
                                                                : nullptr;
       // The entry has no enabled test, so the conditions are checked here: a drag must have a
       // source, and dropping on the pane it came from does nothing. Unlike the two copy commands,
       // which fix the inherit argument, a drop takes it from the options, and it passes true as
       // the last argument where they pass false.
       if (d.m_dragSource && target && target != d.m_dragSource)
         d.m_dragSource->CopyElementsTo(*target, HolbrineOptions::Get().inheritOnCopy, true);
     },
     nullptr},
};

// Returns null for an id outside the table; the callers rely on that to pass the command on,
// disable it or leave its menu item alone. For a recent-file range, the id first + 2 finds the
// same entry as first, and run then works out index 2.
const CHOLBNMainDialog::Command* CHOLBNMainDialog::FindCommand(UINT id) {
  for (const Command& command : COMMANDS)
    if (id >= command.first && id <= command.last) return &command;
  return nullptr;
}

// Menu, tool bar and the panes' forwarded commands; a command greyed meanwhile does nothing.
BOOL CHOLBNMainDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const Command* command = FindCommand(id);
  // A high word of 0 is a menu choice or a plain button click. Other values, such as control
  // notifications or the 1 sent for accelerators, go to the base class, as do ids not in the
  // table.
  if (!command || HIWORD(wParam) != 0) return CKRVHelpDialog::OnCommand(wParam, lParam);
  // Asked again at this point because the selection or focus may have changed since the menu or
  // tool bar was last updated. TRUE marks the message as handled, so the base class does not see
  // it.
  if (command->enabled && !command->enabled(*this)) return TRUE;
  command->run(*this, id);
  return TRUE;
}

// An id not in the table counts as disabled, while an entry without a test counts as enabled.
bool CHOLBNMainDialog::IsCommandEnabled(UINT id) {
  const Command* command = FindCommand(id);
  return command && (!command->enabled || command->enabled(*this));
}

// The bool results become 0 or 1, which is what SetCheck takes for unchecked and checked. Commands
// with no state to show fall to the default and stay unchecked.
int CHOLBNMainDialog::CommandCheck(UINT id) const {
  const HolbrineOptions& options = HolbrineOptions::Get();
  switch (id) {
    case HOLB_CMD_SHOW_LOG:
      // The three page commands compare against the same current tab, so their check marks move
      // together when the page changes.
      return m_info.GetCurrentTab() == HOLB_PAGE_LOG;
    case HOLB_CMD_SHOW_LIBRARY_PREVIEW:
      return m_info.GetCurrentTab() == HOLB_PAGE_LIBRARY;
    case HOLB_CMD_SHOW_DATABASE_PREVIEW:
      return m_info.GetCurrentTab() == HOLB_PAGE_DATABASE;
    case HOLB_CMD_INHERIT_ON_COPY:
      return options.inheritOnCopy;
    case HOLB_CMD_SAVE_DB_LIST:
      return options.saveDbListOnExit;
    case HOLB_CMD_SHOW_ALIAS:
      return options.showAlias;
    case HOLB_CMD_FILTER:
      // Checked while a filter is set, the same condition that enables HOLB_CMD_CLEAR_FILTER.
      return m_library.GetFilter() != nullptr;
    default:
      return 0;
  }
}

// Recent-file items are handed to their list; other ids in the table get their enabled and checked
// state from the two methods above.
void CHOLBNMainDialog::OnUpdateCommand(CCmdUI* update) {
  const UINT id = update->m_nID;
  // Only the first id of each range is matched, because UpdateMenu builds the file entries from
  // that one item.
  if (id == HOLB_CMD_RECENT_DATABASE || id == HOLB_CMD_RECENT_LIBRARY) {
    AHolbrineTree& pane = id == HOLB_CMD_RECENT_DATABASE ? static_cast<AHolbrineTree&>(m_database) : m_library;
    // A pane without a recent-file list leaves the item as it is. Either way the return below
    // skips the general enabling and checking, which would act on top of what UpdateMenu has set.
    if (CRecentFileList* recent = pane.GetRecentFileList()) recent->UpdateMenu(update);
    return;
  }
  // Without this test, ids the table does not hold would be greyed, since IsCommandEnabled answers
  // false for them.
  if (!FindCommand(id)) return;
  // OnCommand applies the same test, so an item shown as enabled also runs unless the state
  // changes in between.
  update->Enable(IsCommandEnabled(id));
  update->SetCheck(CommandCheck(id));
}
