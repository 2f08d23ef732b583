// The choosers' entry filters and captions.
#include "dialogs/QordChoosers.h"

#include <cstring>

#include "core/messages/MessageText.h"
#include "setup/QordSetupMessageIds.h"

namespace {

// The marker words are the design classes the analysis template and the report template
// give their databases.
constexpr QordChooserFilter ANALYSIS_FILTER{DB_ENTRY_TEMPLATE, false, "QORDTemplate"};
constexpr QordChooserFilter OUTPUT_FILTER{DB_ENTRY_TEMPLATE, false, "KRVLogs"};
// Differs from the other two filters in both respects: it drops databases instead of templates,
// and compares the entry's own template name instead of the inherited one.
constexpr QordChooserFilter TEMPLATE_FILTER{DB_ENTRY_DATABASE, true, "QORDTemplate"};

}  // namespace

// The filter is kept by reference, so it must outlive the chooser; the three constants above last
// as long as the program.
CQORDFilteredChooser::CQORDFilteredChooser(const QordChooserFilter& filter, KRVSTATUS titleMessage)
    : m_filter(filter) {
  LoadMessageString(titleMessage, &Title);
}

bool CQORDFilteredChooser::ShowEntry(const DbDirectoryEntry& entry) {
  if (!CINAPOpenFileDialog::ShowEntry(entry)) return false;
  // Folders and the parent entry pass before the marker test, otherwise the user could not move
  // between directories.
  if (entry.Kind == DB_ENTRY_DIRECTORY || entry.Kind == DB_ENTRY_PARENT) return true;
  if (entry.Kind == m_filter.droppedKind) return false;
  const CKRVString& field = m_filter.ownTemplateName ? entry.TemplateName : entry.DesignTemplateName;
  // The template field must equal the marker exactly, while InfoField1 need only contain it:
  // "QORDTemplate2" fails as a template name but passes inside InfoField1.
  return std::strcmp(field.GetText(), m_filter.marker) == 0 ||
         std::strstr(entry.InfoField1.GetText(), m_filter.marker) != nullptr;
}

CDBQORDOpenAnalysisDialog::CDBQORDOpenAnalysisDialog()
    : CQORDFilteredChooser(ANALYSIS_FILTER, MSG_QORD_SELECT_ANALYSIS_DB) {}

CDBQORDOpenRulesOutputDialog::CDBQORDOpenRulesOutputDialog()
    : CQORDFilteredChooser(OUTPUT_FILTER, MSG_QORD_SELECT_OUTPUT_DB) {}

CDBQORDNOpenTemplateDialog::CDBQORDNOpenTemplateDialog()
    : CQORDFilteredChooser(TEMPLATE_FILTER, MSG_QORD_SELECT_TEMPLATE) {}
