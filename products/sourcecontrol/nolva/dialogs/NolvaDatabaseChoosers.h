// The choosers of the source-control databases: the framework's database chooser listing
// only folders and the databases whose design comes from the log template
// (CNOLVAOpenLogDialog) or from the configuration template (CNOLVAOpenConfigDialog).
#pragma once
#include "core/opendb/OpenFileChooser.h"

class CNOLVATemplateChooser : public CINAPOpenFileDialog {
 public:
  bool ShowEntry(const DbDirectoryEntry& entry) override;

 protected:
  // The settings key naming the template, its default name and the caption message.
  CNOLVATemplateChooser(const char* templateKey, const char* defaultTemplate, KRVSTATUS caption);

 private:
  CKRVString m_templateName;
};

class CNOLVAOpenLogDialog : public CNOLVATemplateChooser {
 public:
  CNOLVAOpenLogDialog();
};

class CNOLVAOpenConfigDialog : public CNOLVATemplateChooser {
 public:
  CNOLVAOpenConfigDialog();
};
