// The help dialog base.
#include "core/controls/KRVHelpDialog.h"

#include "core/controls/HelpTopic.h"

// A null topic is stored as an empty string, so OnHelp still has a valid text to pass.
CKRVHelpDialog::CKRVHelpDialog(UINT templateId, CWnd* parent, const char* helpTopic)
    : CDialog(templateId, parent), m_helpTopic(helpTopic ? helpTopic : "") {}

CKRVHelpDialog::~CKRVHelpDialog() = default;

void CKRVHelpDialog::OnHelp() { OpenHelpTopic(m_helpTopic); }
