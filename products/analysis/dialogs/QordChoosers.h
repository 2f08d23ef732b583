// The analysis's three database choosers: the framework's chooser listing folders and only
// the files of one design, told by a marker word in a template field or in the categories.
#pragma once
#include <cstdint>

#include "core/opendb/OpenFileChooser.h"

// What a chooser lists beside folders: the kind of file it drops, the field it compares
// and the marker word.
struct QordChooserFilter {
  int32_t droppedKind;       // DB_ENTRY_TEMPLATE or DB_ENTRY_DATABASE
  bool ownTemplateName;      // the entry's own template name, else the template it inherits from
  const char* marker;
};

class CQORDFilteredChooser : public CINAPOpenFileDialog {
 public:
  bool ShowEntry(const DbDirectoryEntry& entry) override;

 protected:
  // The chooser's filter and the message its caption comes from.
  CQORDFilteredChooser(const QordChooserFilter& filter, KRVSTATUS titleMessage);

 private:
  const QordChooserFilter& m_filter;
};

// Analysis databases.
class CDBQORDOpenAnalysisDialog : public CQORDFilteredChooser {
 public:
  CDBQORDOpenAnalysisDialog();
};

// Report databases for the audit's results.
class CDBQORDOpenRulesOutputDialog : public CQORDFilteredChooser {
 public:
  CDBQORDOpenRulesOutputDialog();
};

// Analysis templates.
class CDBQORDNOpenTemplateDialog : public CQORDFilteredChooser {
 public:
  CDBQORDNOpenTemplateDialog();
};
