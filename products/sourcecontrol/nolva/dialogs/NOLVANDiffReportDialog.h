// CNOLVANDiffReportDialog: "Create Change Report...", the two labels the change report
// spans ("Current" standing for the database as it is now), what each change shows, and
// the report database.
#pragma once
#include <array>
#include <vector>

#include "core/controls/KRVHelpDialog.h"
#include "engine/log/LogLookup.h"
#include "nolva/dialogs/ReportDatabaseTarget.h"

// The output options in the order of their check boxes: who, check-in time, comment,
// difference, check-out time.
using ChangeReportChoices = std::array<int, 5>;

class CNOLVANDiffReportDialog : public CKRVHelpDialog {
 public:
  // The labels to choose from (the caller's list order) and the options shown first.
  CNOLVANDiffReportDialog(const std::vector<LogLabelEntry>& labels, const ChangeReportChoices& choices,
                          CWnd* parent = nullptr);

  // After OK: the end and start labels, the options and the report database.
  LogLabelEntry m_endLabel, m_startLabel;
  ChangeReportChoices m_choices;
  CReportDatabaseTarget m_target;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnLabelChange();
  afx_msg void OnOptionChange(UINT id);
  afx_msg void OnSelect();
  DECLARE_MESSAGE_MAP()

 private:
  CKRVString ComboText(UINT id, int index) const;
  // False when either combo has no selection.
  bool TakeLabels();

  const std::vector<LogLabelEntry>& m_labels;
};
