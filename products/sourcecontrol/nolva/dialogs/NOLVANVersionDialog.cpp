/*
 * Edits the options of a new version in members of its own and writes them to the caller's options
 * on OK. The release type drives the next numbers: OnReleaseType recomputes them from the
 * configuration's current ones, and OnOK checks them only when a type other than "no change" is
 * chosen. OnOK validates the label first, then the numbers, and only then lets StoreChoices fill
 * in the rest. The option word decides whether the numbers can be edited and whether they are
 * stored at all.
 */
#include "nolva/dialogs/NOLVANVersionDialog.h"

#include <cstdio>

#include "afxdd.h"
#include "core/opendb/DataExchange.h"
#include "core/messages/MessageText.h"
#include "core/string/WideText.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NolvaDialogIds.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/db.h"
#include "rivov/text.h"

namespace {

// Release types: the three positions, then "**No Change**".
constexpr int RELEASE_NO_CHANGE = 3;
// The longest label (LMBCS bytes).
constexpr size_t LABEL_MAX_BYTES = 255;
// Platforms before this major release know no R5 class to force.
constexpr uint16_t R5_CLASS_RELEASE = 6;
// Up to this release the R5 choice is hidden; up to the next constant's release the R4 choice is
// hidden too.
constexpr uint16_t R4_ONLY_RELEASE = 5;
constexpr uint16_t NO_CLASS_RELEASE = 4;

// The order matches m_next: the edit at index 0 holds the first number.
constexpr UINT NEXT_EDITS[] = {IDC_NOLVA_VERSION_NEXT_1, IDC_NOLVA_VERSION_NEXT_2, IDC_NOLVA_VERSION_NEXT_3};
// The controls of the next numbers: the edits, their label and the dots between them.
constexpr UINT NEXT_CONTROLS[] = {IDC_NOLVA_VERSION_NEXT_1, IDC_NOLVA_VERSION_NEXT_2,   IDC_NOLVA_VERSION_NEXT_3,
                                  IDC_NOLVA_VERSION_NEXT_LABEL, IDC_NOLVA_VERSION_DOT_1, IDC_NOLVA_VERSION_DOT_2};

// Letters and digits as the platform classifies them, and "_"; 1 to 255 bytes.
bool IsValidLabel(const CKRVString& label) {
  const size_t length = label.GetLength();
  if (length == 0 || length > LABEL_MAX_BYTES) return false;
  const char* text = label.GetText();
  for (size_t at = 0; at < length;) {
    const char* character = text + at;
    const auto remaining = static_cast<uint16_t>(length - at);
    if (*character != '_' && CharIsAlnum(character, remaining, nullptr) != 0) return false;
    // Moves on by whole characters, so a two-byte letter is tested once and its second byte is not
    // taken for a character of its own.
    const uint16_t step = CharNext(&character, remaining, nullptr);
    // Without this a character of no length would keep the loop in place forever.
    if (step == 0) return false;
    at += step;
  }
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CNOLVANVersionDialog, CDialog)
  ON_CBN_SELCHANGE(IDC_NOLVA_VERSION_RELEASE_TYPE, &CNOLVANVersionDialog::OnReleaseType)
  ON_BN_CLICKED(IDC_NOLVA_VERSION_FORCE, &CNOLVANVersionDialog::OnForce)
END_MESSAGE_MAP()

CNOLVANVersionDialog::CNOLVANVersionDialog(const CNOLVAConfigInfo& config, NolvaVersionOptions& options, CWnd* parent)
    : CDialog(IDD_NOLVA_VERSION, parent),
      m_config(config),
      m_options(options),
      m_saveIndex((options.copyFlags & COPY_DATA_DOCUMENTS) ? 0 : 1),
      m_copyAcl((options.copyFlags & COPY_ACL) ? 1 : 0),
      m_replica((options.copyFlags & COPY_AS_REPLICA) ? 1 : 0),
      m_zip(options.zip ? 1 : 0),
      m_extensionIndex(options.asTemplate ? 0 : 1),
      m_label(options.label),
      m_fileName(options.fileName),
      m_title(options.title) {
  CDesignSystemInfo::Get().GetPlatformVersion(&m_platform);
  // The other methods test this copy and not m_platform, so setting it before the dialog opens
  // changes which class choices are offered.
  m_platformMajor = m_platform.major;
  for (size_t position = 0; position < m_next.size(); ++position) m_next[position] = config.versions.current[position];
}

bool CNOLVANVersionDialog::NumbersEditable() const { return !(m_options.optionWord & VERSION_NO_INCREMENT); }

void CNOLVANVersionDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_NOLVA_VERSION_LABEL, &m_label);
  DDXTextString(dx, IDC_NOLVA_VERSION_TITLE, &m_title);
  DDXTextString(dx, IDC_NOLVA_VERSION_FILE_NAME, &m_fileName);
  // DDX_Radio gives the position within the group, so 0 is the button named here; the constructor
  // and StoreChoices both treat 0 as the template, and for m_saveIndex as "with data".
  DDX_Radio(dx, IDC_NOLVA_VERSION_NTF, m_extensionIndex);
  DDX_Radio(dx, IDC_NOLVA_VERSION_WITH_DATA, m_saveIndex);
  DDX_Check(dx, IDC_NOLVA_VERSION_COPY_ACL, m_copyAcl);
  DDX_Check(dx, IDC_NOLVA_VERSION_REPLICA, m_replica);
  DDX_Check(dx, IDC_NOLVA_VERSION_ZIP, m_zip);
  DDX_Check(dx, IDC_NOLVA_VERSION_FORCE, m_force);
  DDX_Check(dx, IDC_NOLVA_VERSION_R4, m_r4);
  DDX_Check(dx, IDC_NOLVA_VERSION_R5, m_r5);
  for (size_t position = 0; position < m_next.size(); ++position) {
    // The range check has to follow its own edit's exchange directly, because a failed check puts
    // the focus on the control exchanged last.
    DDX_Text(dx, static_cast<int>(NEXT_EDITS[position]), m_next[position]);
    // A version number is stored in 16 bits.
    if (dx->m_bSaveAndValidate) DDV_MinMaxInt(dx, m_next[position], 0, UINT16_MAX);
  }
}

BOOL CNOLVANVersionDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool editable = NumbersEditable();
  auto* releaseType = static_cast<CComboBox*>(GetDlgItem(IDC_NOLVA_VERSION_RELEASE_TYPE));
  // The names go in by position, so a selected index can be used directly on positions and m_next;
  // "no change" follows at index 3.
  for (const NolvaVersionPosition& position : m_config.versions.positions)
    releaseType->AddString(ToWideString(position.name).c_str());
  CKRVString noChange;
  LoadMessageString(MSG_NOLVA_NO_CHANGE, &noChange);
  releaseType->InsertString(RELEASE_NO_CHANGE, ToWideString(noChange).c_str());
  releaseType->SetCurSel(RELEASE_NO_CHANGE);
  releaseType->EnableWindow(editable);
  GetDlgItem(IDC_NOLVA_VERSION_CURRENT)->EnableWindow(editable);
  // SetCurSel sends no change notification, so the handler is called directly to set the starting
  // numbers.
  OnReleaseType();

  const auto& current = m_config.versions.current;
  char release[LABEL_MAX_BYTES + 64] = {};
  // The second and third numbers are padded to two digits: 3, 4 and 1 show as "3.04.01" after the
  // current text.
  std::snprintf(release, sizeof release, "%s %d%s%.2d%s%.2d", m_config.versions.currentText.GetText(), current[0], ".",
                current[1], ".", current[2]);
  SetDlgItemText(IDC_NOLVA_VERSION_CURRENT, ToWideString(CKRVString(release)).c_str());
  // Must come after OnReleaseType, whose UpdateData(FALSE) would overwrite the field with m_title.
  // The text reaches m_title at the next UpdateData(TRUE).
  SetDlgItemText(IDC_NOLVA_VERSION_TITLE, ToWideString(m_config.databaseText).c_str());
  SetDlgItemText(IDC_NOLVA_VERSION_CLIENT, TextToWideString(m_platform.release).c_str());

  if (m_platformMajor <= R4_ONLY_RELEASE) GetDlgItem(IDC_NOLVA_VERSION_R5)->ShowWindow(SW_HIDE);
  if (m_platformMajor <= NO_CLASS_RELEASE) GetDlgItem(IDC_NOLVA_VERSION_R4)->ShowWindow(SW_HIDE);
  // With the flag set these controls keep the state the dialog template gives them, and
  // StoreChoices leaves the numbers alone.
  if (!(m_options.optionWord & VERSION_KEEP_NUMBERS))
    for (UINT id : NEXT_CONTROLS) GetDlgItem(static_cast<int>(id))->EnableWindow(editable);
  return TRUE;
}

// Starts again from the current numbers, discarding typed ones, raises the chosen position and
// clears those after it. From 2.5.7 with an increment of 1, the second position gives 2.6.0; "no
// change" gives 2.5.7.
void CNOLVANVersionDialog::OnReleaseType() {
  // Reads every field first, because the UpdateData(FALSE) at the end writes them all back. If a
  // field does not validate, nothing is recomputed.
  if (!UpdateData(TRUE)) return;
  const int selected = static_cast<CComboBox*>(GetDlgItem(IDC_NOLVA_VERSION_RELEASE_TYPE))->GetCurSel();
  if (selected < 0) return;
  const auto& current = m_config.versions.current;
  for (size_t position = 0; position < m_next.size(); ++position) m_next[position] = current[position];
  m_increment = selected != RELEASE_NO_CHANGE;
  m_releaseType = selected;
  if (m_increment) {
    // The sum may pass 65535; the range check at the next UpdateData(TRUE) then refuses it.
    m_next[selected] += m_config.versions.positions[selected].increment;
    for (size_t later = selected + 1; later < m_next.size(); ++later) m_next[later] = 0;
  }
  UpdateData(FALSE);
}

// Enables the class choices with the box and preselects one: R4 before release 6, R5 from it on.
// The preselection happens on unticking too, but StoreChoices ignores the class unless m_force is
// set.
void CNOLVANVersionDialog::OnForce() {
  UpdateData(TRUE);
  const bool force = m_force != 0;
  GetDlgItem(IDC_NOLVA_VERSION_R4)->EnableWindow(force);
  if (m_platformMajor < R5_CLASS_RELEASE) {
    CheckRadioButton(IDC_NOLVA_VERSION_R4, IDC_NOLVA_VERSION_R5, IDC_NOLVA_VERSION_R4);
  } else {
    GetDlgItem(IDC_NOLVA_VERSION_R5)->EnableWindow(force);
    CheckRadioButton(IDC_NOLVA_VERSION_R4, IDC_NOLVA_VERSION_R5, IDC_NOLVA_VERSION_R5);
  }
}

// Compares from the first number down, looking at a later one only while the earlier ones are
// equal. With 2.5.7 current, 2.4.9 fails on the second number and 2.5.7 on the third, which must
// be strictly higher, while 3.0.0 passes.
KRVSTATUS CNOLVANVersionDialog::CheckNextNumbers(UINT* focus) const {
  const auto& current = m_config.versions.current;
  if (m_next[0] < current[0]) {
    *focus = IDC_NOLVA_VERSION_NEXT_1;
    return MSG_NOLVA_NEXT_MAJOR_LOWER;
  }
  if (m_next[0] == current[0] && m_next[1] < current[1]) {
    *focus = IDC_NOLVA_VERSION_NEXT_2;
    return MSG_NOLVA_NEXT_MINOR_LOWER;
  }
  if (m_next[0] == current[0] && m_next[1] == current[1] && m_next[2] <= current[2]) {
    *focus = IDC_NOLVA_VERSION_NEXT_3;
    return MSG_NOLVA_NEXT_POINT_NOT_HIGHER;
  }
  return NOERROR;
}

bool CNOLVANVersionDialog::Refuse(KRVSTATUS message, UINT focus) {
  AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, message);
  // Set after the message box has closed, since the box takes the focus while it is open.
  GetDlgItem(static_cast<int>(focus))->SetFocus();
  return false;
}

void CNOLVANVersionDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (!IsValidLabel(m_label)) {
    Refuse(MSG_NOLVA_LABEL_CHARACTERS, IDC_NOLVA_VERSION_LABEL);
    return;
  }
  m_options.label = m_label;
  UINT focus = 0;
  // "No change" leaves the next numbers equal to the current ones, which the check would refuse as
  // not higher, so it applies only to an increment.
  if (m_increment)
    if (KRVSTATUS refusal = CheckNextNumbers(&focus)) {
      Refuse(refusal, focus);
      return;
    }
  StoreChoices();
  EndDialog(IDOK);
}

// Reached only after the exchange has limited each number to 0 to 65535, so the casts to 16 bits
// lose nothing.
void CNOLVANVersionDialog::StoreChoices() {
  if (!(m_options.optionWord & VERSION_KEEP_NUMBERS))
    for (size_t position = 0; position < m_next.size(); ++position)
      m_options.numbers[position] = static_cast<uint16_t>(m_next[position]);
  m_options.incrementPosition = m_increment ? m_releaseType : VERSION_NO_POSITION;
  m_options.fileName = m_fileName;
  m_options.title = m_title;
  m_options.asTemplate = m_extensionIndex == 0;
  const std::pair<int, uint32_t> flags[] = {{m_saveIndex == 0, COPY_DATA_DOCUMENTS},
                                            {m_copyAcl, COPY_ACL},
                                            {m_replica, COPY_AS_REPLICA}};
  // The flags are rebuilt from zero, so any bit other than these three that the caller passed in
  // is dropped.
  m_options.copyFlags = 0;
  for (const auto& [chosen, flag] : flags)
    if (chosen) m_options.copyFlags |= flag;
  m_options.zip = m_zip != 0;
  // R4 wins if both are set; without a forced class the caller's dbClass stays as it was.
  if (m_force && (m_r4 || m_r5)) m_options.dbClass = m_r4 ? DBCLASS_V4NOTEFILE : DBCLASS_V5NOTEFILE;
  // Comes last so that it gets the options with the choices already stored; the test at the top of
  // this method needs the word as it was passed in.
  m_options.optionWord = VersionOptionWord(m_options, m_options.optionWord);
}

KRVSTATUS RunVersionDialog(DBHANDLE, const CNOLVAConfigInfo& config, NolvaVersionOptions& options) {
  CNOLVANVersionDialog dialog(config, options);
  // Any result other than OK, including a dialog that could not be created, counts as cancelled.
  return dialog.DoModal() == IDOK ? NOERROR : STATUS_OPERATION_CANCELLED;
}
