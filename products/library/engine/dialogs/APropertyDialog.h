// APropertyDialog: "Property", the properties of a pane node (a database, a design element
// or an action): its file path, title, the template it inherits from, a database's template
// name, an element's comment and design-refresh prohibition. Save applies what changed
// through the node; read-only mode only shows them.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/string/KRVString.h"

class AUINode;

// Mode bits.
enum : uint32_t {
  AUI_PROPERTY_READ_ONLY = 0x1,
  AUI_PROPERTY_TITLE_LOCKED = 0x2,
};

class APropertyDialog : public CDialog {
 public:
  // The node is the caller's and outlives the dialog.
  APropertyDialog(AUINode& node, uint32_t mode, CWnd* parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnSave();
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()

 private:
  // The node's values, as shown and as edited.
  struct Values {
    CKRVString title;
    CKRVString inheritFrom;
    CKRVString templateName;
    CKRVString comment;
    int prohibited = 0;
  };
  void ShowControls();
  void ApplyTexts();
  void ApplyElementChanges();

  AUINode& m_node;
  uint32_t m_mode;
  CKRVString m_filePath;
  Values m_original;
  Values m_edited;
};
