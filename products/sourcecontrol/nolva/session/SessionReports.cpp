// The window's report commands: the check-out report and the change report, each with
// its dialog, written into the report database the user chose, which is remembered.
#include <vector>

#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "engine/log/LogLookup.h"
#include "engine/operations/OperationSupport.h"
#include "nolva/dialogs/NOLVANDiffReportDialog.h"
#include "nolva/dialogs/NOLVANReportDialog.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "nolva/reports/ChangeReport.h"
#include "nolva/reports/CheckoutReport.h"
#include "nolva/session/ClientStatusLine.h"
#include "nolva/session/SourceControlSession.h"
#include "rivov/db.h"

namespace {

// The change report's options shown first: every box checked.
constexpr ChangeReportChoices ALL_CHOICES = {1, 1, 1, 1, 1};
// The report's option bit of each choice, in the order of ChangeReportChoices (the
// difference is written whenever any bit is set, and the archive bit always is).
constexpr uint32_t CHOICE_BITS[] = {CHANGE_REPORT_OWNER, CHANGE_REPORT_DATES, CHANGE_REPORT_COMMENT, 0,
                                    CHANGE_REPORT_DATES};

// The outcome of a report shown; a report written is remembered.
void ShowOutcome(KRVSTATUS status, const CKRVString& path, bool created) {
  if (status) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_REPORT_FAILED);
    return;
  }
  AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, created ? MSG_NOLVA_REPORT_CREATED_NEW : MSG_NOLVA_REPORT_CREATED,
              path.GetText());
  RememberReportDatabase(path);
}

uint32_t ChangeReportOptions(const ChangeReportChoices& choices) {
  uint32_t options = CHANGE_REPORT_ARCHIVE;
  for (size_t k = 0; k < choices.size(); ++k)
    if (choices[k]) options |= CHOICE_BITS[k];
  return options;
}

ReportLabel ToReportLabel(const LogLabelEntry& label) { return {label.label, label.time}; }

}  // namespace

void SourceControlSession::CreateCheckoutReport() {
  CKRVString server, file;
  LastReportDatabase(&server, &file);
  CNOLVANReportDialog dialog(DefaultReportTitle(), server, file);
  if (dialog.DoModal() != IDOK) return;
  CINAPDbHandle report;
  if (DbOpenByPath(dialog.m_target.m_networkPath.GetText(), &report.handle) != NOERROR) return;
  report.owns = true;
  CheckoutReport writer(m_engine.Cache(), report.handle, dialog.m_title);
  ShowOutcome(writer.Run(m_db.handle), dialog.m_target.m_networkPath, dialog.m_target.m_created);
}

void SourceControlSession::CreateChangeReport() {
  std::vector<LogLabelEntry> labels;
  {
    ClientStatusScope status(MSG_NOLVA_FINDING_LABELS);
    LogDbContext log;
    if (KRVSTATUS failure = m_engine.Cache().OpenLog(m_db.handle, log)) {
      ReportStatus(HUI_LEVEL_ERROR, failure);
      return;
    }
    ListLabels(log, labels);
  }
  if (labels.empty()) {
    AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_NO_LABELS);
    return;
  }
  CNOLVANDiffReportDialog dialog(labels, ALL_CHOICES);
  if (dialog.DoModal() != IDOK) return;
  CINAPDbHandle report;
  if (STATUS failure = DbOpenByPath(dialog.m_target.m_networkPath.GetText(), &report.handle)) {
    CKRVString text;
    LoadMessageString(failure, &text);
    SendHostUI(HUI_MESSAGE_BOX, reinterpret_cast<HUIVALUE>(text.GetText()), HUI_BOX_OK);
    return;
  }
  report.owns = true;
  ChangeReport writer(m_engine.Cache(), report.handle);
  const KRVSTATUS status = writer.Run(ToReportLabel(dialog.m_startLabel), ToReportLabel(dialog.m_endLabel),
                                      ChangeReportOptions(dialog.m_choices), m_db.handle);
  ShowOutcome(status, dialog.m_target.m_networkPath, false);
}
