// The report database chooser's entry filter.
#include "compare/dialogs/DIFFOpenReportDialog.h"

#include "compare/report/ReportDatabaseClass.h"

// The base chooser's filter runs first, so this one can only narrow the list; databases are then
// judged by their design template name and first info field.
bool CDIFFOpenReportDialog::ShowEntry(const DbDirectoryEntry& entry) {
  if (!CINAPOpenFileDialog::ShowEntry(entry)) return false;
  switch (entry.Kind) {
    case DB_ENTRY_DIRECTORY:
    case DB_ENTRY_PARENT:
      return true;
    case DB_ENTRY_DATABASE:
      return NamesReportTemplate(entry.DesignTemplateName.GetText(), entry.InfoField1.GetText());
    default:
      return false;
  }
}
