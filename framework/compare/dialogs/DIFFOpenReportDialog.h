// CDIFFOpenReportDialog: the framework's database chooser listing only folders and
// report databases, those whose design comes from the report template.
#pragma once
#include "core/opendb/OpenFileChooser.h"

class CDIFFOpenReportDialog : public CINAPOpenFileDialog {
 public:
  bool ShowEntry(const DbDirectoryEntry& entry) override;
};
