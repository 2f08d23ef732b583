// The property dialog: which controls a node's kind and the mode show, disable or hide, and
// the changes written on Save. Texts count as changed when they differ ignoring case.
#include "engine/dialogs/APropertyDialog.h"

#include "core/hostui/Reporting.h"
#include "core/items/ItemText.h"
#include "core/opendb/DataExchange.h"
#include "core/string/LmbcsText.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/dialogs/HolbDialogIds.h"
#include "engine/nodes/AUINode.h"
#include "rivov/rivov.h"

namespace {

// The item an element's comment is kept in.
constexpr char COMMENT_ITEM[] = "$Comment";

// Controls read-only mode disables, and those an action's properties disable.
constexpr int EDITABLE_CONTROLS[] = {IDC_HOLB_COMMENT, IDC_HOLB_TITLE, IDC_HOLB_INHERIT_FROM, IDC_HOLB_TEMPLATE_NAME,
                                     IDC_HOLB_PROHIBIT_REFRESH};
// The title is missing here on purpose of the rule in ShowControls: an action's title stays
// editable unless the mode locks it.
constexpr int ACTION_LOCKED_CONTROLS[] = {IDC_HOLB_COMMENT, IDC_HOLB_INHERIT_FROM, IDC_HOLB_TEMPLATE_NAME,
                                          IDC_HOLB_PROHIBIT_REFRESH};

bool Differs(const CKRVString& a, const CKRVString& b) {
  return !SameText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                   COMPARE_TEXT_NOCASE);
}

void Report(KRVSTATUS status) {
  if (status != NOERROR) ReportStatus(HUI_LEVEL_ERROR, status);
}

}  // namespace

// Reads the node's values once, before the window exists. For a node that is not an element, the
// comment stays empty and `prohibited` stays 0.
APropertyDialog::APropertyDialog(AUINode& node, uint32_t mode, CWnd* parent)
    : CDialog(IDD_HOLB_PROPERTY, parent), m_node(node), m_mode(mode) {
  if (node.GetDatabase()) m_filePath = node.GetDatabase()->GetFilePath();
  // A database node's text carries its server; the title is edited without it.
  if (node.IsDatabase())
    m_original.title = node.GetDatabase()->GetTitle();
  else
    node.GetText(&m_original.title, AUI_TEXT_TITLE_ONLY);
  node.GetInheritedFrom(&m_original.inheritFrom);
  node.GetTemplateName(&m_original.templateName);
  if (node.IsElement()) {
    node.GetComment(&m_original.comment);
    m_original.prohibited = node.IsRefreshProhibited() ? 1 : 0;
  }
  // Both copies start equal; the controls change only `m_edited`, and `m_original` remains the
  // baseline that decides what Save writes.
  m_edited = m_original;
}

BEGIN_MESSAGE_MAP(APropertyDialog, CDialog)
  ON_BN_CLICKED(IDC_HOLB_SAVE, &APropertyDialog::OnSave)
  ON_BN_CLICKED(IDC_HOLB_CANCEL, &APropertyDialog::OnCancelButton)
END_MESSAGE_MAP()

BOOL APropertyDialog::OnInitDialog() {
  // The base call runs DoDataExchange and fills the controls from `m_edited`.
  CDialog::OnInitDialog();
  ShowControls();
  return TRUE;
}

// `enable` is only ever called with false here, so the restrictions of kind and mode add up and no
// later step gives back what an earlier one took.
void APropertyDialog::ShowControls() {
  auto enable = [this](int id, bool on) { GetDlgItem(id)->EnableWindow(on); };
  auto show = [this](int id, bool on) { GetDlgItem(id)->ShowWindow(on ? SW_SHOW : SW_HIDE); };
  bool buttons = !(m_mode & AUI_PROPERTY_READ_ONLY);
  if (m_node.IsDatabase()) {
    enable(IDC_HOLB_PROHIBIT_REFRESH, false);
    enable(IDC_HOLB_COMMENT, false);
    show(IDC_HOLB_TEMPLATE_NAME, true);
    show(IDC_HOLB_TEMPLATE_LABEL, true);
  }
  if (m_mode & AUI_PROPERTY_READ_ONLY)
    for (int id : EDITABLE_CONTROLS) enable(id, false);
  if (m_mode & AUI_PROPERTY_TITLE_LOCKED) enable(IDC_HOLB_TITLE, false);
  if (m_node.IsAction()) {
    for (int id : ACTION_LOCKED_CONTROLS) enable(id, false);
    // With the title locked as well, an action has nothing left to edit, so Save and Cancel are
    // hidden. An element with a locked title keeps them, since its comment may still change.
    if (m_mode & AUI_PROPERTY_TITLE_LOCKED) buttons = false;
  }
  show(IDC_HOLB_SAVE, buttons);
  show(IDC_HOLB_CANCEL, buttons);
}

// Runs in both directions: members to controls on opening, controls to members on Save. The file
// path makes the same trip but is not written to the node.
void APropertyDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDXTextString(dx, IDC_HOLB_FILE_PATH, &m_filePath);
  DDXTextString(dx, IDC_HOLB_TITLE, &m_edited.title);
  DDXTextString(dx, IDC_HOLB_INHERIT_FROM, &m_edited.inheritFrom);
  DDXTextString(dx, IDC_HOLB_TEMPLATE_NAME, &m_edited.templateName);
  DDXTextString(dx, IDC_HOLB_COMMENT, &m_edited.comment);
  DDX_Check(dx, IDC_HOLB_PROHIBIT_REFRESH, m_edited.prohibited);
}

void APropertyDialog::OnSave() { OnOK(); }

void APropertyDialog::OnCancelButton() { OnCancel(); }

// A failed transfer keeps the dialog open. After that, each failing write is reported separately,
// the later ones are still tried, and the dialog closes with IDOK.
void APropertyDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  ApplyTexts();
  if (m_node.IsElement()) ApplyElementChanges();
  EndDialog(IDOK);
}

void APropertyDialog::ApplyTexts() {
  if (Differs(m_edited.title, m_original.title)) Report(m_node.SetTitle(m_edited.title));
  if (Differs(m_edited.inheritFrom, m_original.inheritFrom)) Report(m_node.SetInheritedFrom(m_edited.inheritFrom));
  // Only a database node shows and stores a template name of its own.
  if (m_node.IsDatabase() && Differs(m_edited.templateName, m_original.templateName))
    Report(m_node.SetTemplateName(m_edited.templateName));
}

// The comment and the refresh prohibition are stored by separate routes, the first through the
// element's note and the second through the collection, so either can change without the other.
void APropertyDialog::ApplyElementChanges() {
  if (Differs(m_edited.comment, m_original.comment)) {
    NOTEHANDLE note = NULLHANDLE;
    KRVSTATUS status = m_node.OpenNote(&note);
    if (status == NOERROR) {
      status = WriteTextItem(note, COMMENT_ITEM, m_edited.comment);
      if (status == NOERROR) status = NoteSave(note, 0);
      // Closed whether or not writing and saving worked, but only after a successful open.
      m_node.CloseNote();
    }
    // The node is reloaded only after a successful save, so that it picks up the new comment;
    // otherwise the first failing status is reported.
    Report(status == NOERROR ? m_node.Reload() : status);
  }
  if (m_edited.prohibited != m_original.prohibited)
    Report(m_node.GetDatabase()->GetCollection()->SetNoRefresh(m_node.GetElement(), m_edited.prohibited != 0));
}
