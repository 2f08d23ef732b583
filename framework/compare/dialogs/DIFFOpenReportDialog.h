// CDIFFOpenReportDialog: the framework's database chooser listing only folders and
// report databases, those whose design comes from the report template.
#pragma once
#include "core/opendb/OpenFileChooser.h"

// The design template report databases inherit from; a database that names it among its
// categories counts as one too.
constexpr char REPORT_DATABASE_CLASS[] = "KRVLogs";

class CDIFFOpenReportDialog : public CINAPOpenFileDialog {
 public:
  bool ShowEntry(const DbDirectoryEntry& entry) override;
};
