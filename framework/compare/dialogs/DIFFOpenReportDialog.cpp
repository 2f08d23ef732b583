// The report database chooser's entry filter.
#include "compare/dialogs/DIFFOpenReportDialog.h"

#include <cstring>

bool CDIFFOpenReportDialog::ShowEntry(const DbDirectoryEntry& entry) {
  if (!CINAPOpenFileDialog::ShowEntry(entry)) return false;
  switch (entry.Kind) {
    case DB_ENTRY_DIRECTORY:
    case DB_ENTRY_PARENT:
      return true;
    case DB_ENTRY_DATABASE:
      return std::strcmp(entry.DesignTemplateName.GetText(), REPORT_DATABASE_CLASS) == 0 ||
             std::strstr(entry.InfoField1.GetText(), REPORT_DATABASE_CLASS) != nullptr;
    default:
      return false;
  }
}
