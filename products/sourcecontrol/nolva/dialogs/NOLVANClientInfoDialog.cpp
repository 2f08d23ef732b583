/*
 * Shows which configuration database each address book location uses and writes changes back to
 * the ini settings. Each row's item data points to a LocationRecord owned by m_records; an edit of
 * a cell reaches the record through OnItemChanged, and OnApply writes the settings from the
 * records, not from the cells. Two flags decide the answer on closing: one for a change that
 * concerns the current location, one for Apply having been pressed. The box that forces the
 * location is the exception, as its setting is written at the click.
 */
#include "nolva/dialogs/NOLVANClientInfoDialog.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "afxdd.h"
#include "core/messages/MessageText.h"
#include "core/servers/Location.h"
#include "core/settings/SuiteSettings.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "engine/config/ConfigLocation.h"
#include "engine/messages/NolvaEngineMessageIds.h"
#include "nolva/dialogs/AddressBookLocations.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// Columns: the location and its configuration; a header click sorts by either.
enum : int { COLUMN_LOCATION = 0, COLUMN_CONFIG = 1 };
// Pixels taken off the location column's half: a client width of 400 gives columns of 180 and 200.
constexpr int LOCATION_COLUMN_NARROWER = 20;
// The longest cell text shown (characters).
constexpr size_t CELL_MAX_CHARS = 256;

CKRVString Message(KRVSTATUS id) {
  CKRVString text;
  LoadMessageString(id, &text);
  return text;
}

// Copies the text cut to whole characters that fit the buffer with its NUL.
template <size_t N>
void CopyCut(char (&buffer)[N], const CKRVString& text) {
  const auto length = static_cast<uint32_t>(text.GetLength());
  // One byte is kept for the NUL, so a 256-byte buffer takes at most 255 bytes of text.
  uint32_t kept = std::min<uint32_t>(length, N - 1);
  // Only a real cut can fall inside a multibyte character; the count is then lowered to the last
  // whole one.
  if (kept < length) kept = WholeCharBytes(text.GetText(), kept, nullptr);
  std::memcpy(buffer, text.GetText(), kept);
  buffer[kept] = '\0';
}

std::u16string Cell(const char* text) {
  std::u16string wide = TextToWideString(text);
  if (wide.size() > CELL_MAX_CHARS) wide.resize(CELL_MAX_CHARS);
  return wide;
}

bool SameNoCase(const char* a, const CKRVString& b) { return strcasecmp(a, b.GetText()) == 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANClientInfoDialog, CDialog)
  ON_BN_CLICKED(IDC_NOLVA_CLIENT_FORCE, &CNOLVANClientInfoDialog::OnForce)
  ON_BN_CLICKED(IDC_NOLVA_CLIENT_APPLY, &CNOLVANClientInfoDialog::OnApply)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_NOLVA_CLIENT_LOCATIONS, &CNOLVANClientInfoDialog::OnItemChanged)
  ON_NOTIFY(LVN_COLUMNCLICK, IDC_NOLVA_CLIENT_LOCATIONS, &CNOLVANClientInfoDialog::OnColumnClick)
END_MESSAGE_MAP()

CNOLVANClientInfoDialog::CNOLVANClientInfoDialog(SourceControlEngine& engine, DBHANDLE db, bool forced, CWnd* parent)
    : CDialog(IDD_NOLVA_CLIENT_INFO, parent), m_engine(engine), m_db(db), m_forced(forced) {}

BOOL CNOLVANClientInfoDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_NOLVA_CLIENT_LOCATIONS, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(COLUMN_LOCATION, ToWideString(Message(MSG_NOLVA_COLUMN_LOCATION)).c_str(), LVCFMT_LEFT,
                      client.Width() / 2 - LOCATION_COLUMN_NARROWER);
  m_list.InsertColumn(COLUMN_CONFIG, ToWideString(Message(MSG_NOLVA_COLUMN_CONFIG_PATH)).c_str(), LVCFMT_LEFT,
                      client.Width() / 2);
  // The current location must be known before the rows are filled, because AddLocation selects the
  // row that bears its name.
  GetCurrentLocationName(&m_location);
  SetDlgItemText(IDC_NOLVA_CLIENT_LOCATION, ToWideString(m_location).c_str());
  CheckDlgButton(IDC_NOLVA_CLIENT_FORCE, m_forced ? BST_CHECKED : BST_UNCHECKED);
  m_list.EnableWindow(!m_forced);
  if (!m_forced) FillLocations();
  ShowDatabases();
  // Comes after the filling, so that text changes notified while rows were added do not leave
  // Apply enabled.
  GetDlgItem(IDC_NOLVA_CLIENT_APPLY)->EnableWindow(FALSE);
  m_list.SetFocus();
  // FALSE keeps the focus just set on the list; TRUE would let the dialog manager move it to the
  // default control.
  return FALSE;
}

void CNOLVANClientInfoDialog::ShowDatabases() {
  SetDlgItemText(IDC_NOLVA_CLIENT_CONFIG_DB, ToWideString(GetConfigDatabasePath(m_db)).c_str());
  NolvaDbConfigPtr config;
  // The log database field is filled only from a configuration that could be read and is set up;
  // otherwise it is left as it was.
  if (m_engine.Cache().GetConfig(m_db, config) == NOERROR && config && config->IsConfigured())
    SetDlgItemText(IDC_NOLVA_CLIENT_LOG_DB, ToWideString(config->GetLogDatabasePath()).c_str());
}

void CNOLVANClientInfoDialog::FillLocations() {
  // Rows go before records, since their item data points into the records and would dangle the
  // other way round.
  m_list.DeleteAllItems();
  m_records.clear();
  std::vector<CKRVString> names;
  ReadAddressBookLocations(names);
  for (const CKRVString& name : names) AddLocation(name);
}

void CNOLVANClientInfoDialog::AddLocation(const CKRVString& name) {
  CKRVString text;
  const KRVSTATUS status = GetConfigDbPathFromIni(name.GetText(), text);
  // A disabled location shows the "off" text. For success and the two statuses excluded below, the
  // text delivered by the lookup stays; any other failure shows its own message in the cell.
  if (status == MSG_NOLVA_LOCATION_DISABLED) text = Message(MSG_NOLVA_LOCATION_OFF);
  else if (status != NOERROR && status != MSG_NOLVA_CONFIG_LOCATION_FORCED && status != MSG_NOLVA_CONFIG_DB_UNAVAILABLE)
    text = Message(status);
  auto record = std::make_unique<LocationRecord>();
  record->usable = status == NOERROR ? 1 : 0;
  CopyCut(record->name, name);
  CopyCut(record->text, text);
  const int row = m_list.InsertItem(m_list.GetItemCount(), Cell(record->name).c_str());
  m_list.SetItemText(row, COLUMN_CONFIG, Cell(record->text).c_str());
  // Set after the cell text on purpose: while the item data is still null, OnItemChanged finds no
  // record and does not take the filling for a user's edit. The pointer stays valid when the
  // unique_ptr moves into m_records, because the record itself does not move.
  m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record.get()));
  if (std::strcmp(record->name, m_location.GetText()) == 0) {
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
  }
  m_records.push_back(std::move(record));
}

CNOLVANClientInfoDialog::LocationRecord* CNOLVANClientInfoDialog::RecordOf(int row) const {
  return reinterpret_cast<LocationRecord*>(m_list.GetItemData(row));
}

void CNOLVANClientInfoDialog::OnItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // Selection and focus changes raise this notification too; only new text in the configuration
  // column counts as an edit.
  if (change->iSubItem != COLUMN_CONFIG || !(change->uChanged & LVIF_TEXT)) return;
  GetDlgItem(IDC_NOLVA_CLIENT_APPLY)->EnableWindow(TRUE);
  LocationRecord* record = RecordOf(change->iItem);
  const CKRVString text = FromWideString(m_list.GetItemText(change->iItem, COLUMN_CONFIG).GetString());
  // The "select" text is an entry to pick, not a value, so the record keeps its previous text.
  if (!record || SameNoCase(text.GetText(), Message(MSG_NOLVA_SELECT_CONFIG_DB))) return;
  CopyCut(record->text, text);
  if (SameNoCase(record->name, m_location)) m_currentChanged = true;
}

void CNOLVANClientInfoDialog::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const bool byName = reinterpret_cast<NMLISTVIEW*>(header)->iSubItem == COLUMN_LOCATION;
  // Compares the records byte by byte, so upper case sorts before lower case. Each row keeps its
  // item data when it moves, and RecordOf still finds the right record afterwards.
  m_list.SortItems(byName ? [](LPARAM a, LPARAM b, LPARAM) {
    return std::strcmp(reinterpret_cast<LocationRecord*>(a)->name, reinterpret_cast<LocationRecord*>(b)->name);
  } : [](LPARAM a, LPARAM b, LPARAM) {
    return std::strcmp(reinterpret_cast<LocationRecord*>(a)->text, reinterpret_cast<LocationRecord*>(b)->text);
  }, 0);
}

void CNOLVANClientInfoDialog::OnForce() {
  const bool forced = IsDlgButtonChecked(IDC_NOLVA_CLIENT_FORCE) == BST_CHECKED;
  m_list.EnableWindow(!forced);
  WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_FORCE_CONFIG_LOCATION, CKRVString(forced ? "1" : "0"));
  // The rows are read anew from the settings, which is needed when the dialog opened with the box
  // ticked and an empty list. Edits not yet applied are dropped with the old records.
  if (!forced) FillLocations();
  m_currentChanged = true;
  GetDlgItem(IDC_NOLVA_CLIENT_APPLY)->EnableWindow(TRUE);
}

void CNOLVANClientInfoDialog::OnApply() {
  const CKRVString prompt = Message(MSG_NOLVA_PROMPT_FOR_CONFIG), off = Message(MSG_NOLVA_LOCATION_OFF);
  // Every row with a record is written, whether or not it was edited.
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const LocationRecord* record = RecordOf(row);
    if (!record) continue;
    const CKRVString key = CKRVString::Concat(CKRVString(NOLVA_KEY_CONFIG_DB), CKRVString(record->name));
    // These two texts are messages rather than paths, so neither is stored as the location's
    // database. Only "off" also disables the location; a row set to prompt stays enabled.
    const bool promptOrOff = SameNoCase(record->text, prompt) || SameNoCase(record->text, off);
    WriteIniString(NOLVA_SETTINGS_SECTION, key.GetText(), promptOrOff ? CKRVString() : CKRVString(record->text));
    SetLocationEnabled(record->name, !SameNoCase(record->text, off));
  }
  GetDlgItem(IDC_NOLVA_CLIENT_APPLY)->EnableWindow(FALSE);
  m_applied = true;
}

void CNOLVANClientInfoDialog::OnOK() {
  // Both flags are needed: editing the current location's row and closing without Apply answers
  // IDOK.
  EndDialog(m_currentChanged && m_applied ? static_cast<int>(CLIENT_INFO_CURRENT_CHANGED) : IDOK);
}

INT_PTR RunClientInfoDialog(SourceControlEngine& engine, DBHANDLE db) {
  CNOLVANClientInfoDialog dialog(engine, db, IsConfigLocationForced());
  return dialog.DoModal();
}
