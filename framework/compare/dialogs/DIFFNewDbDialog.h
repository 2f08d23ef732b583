// CDIFFNewDbDialog: "Create New Database", the title of a report database about to be
// made. The title must not be empty and must fit the platform's title field. Products
// show the same dialog from templates of their own.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// The template a new-database dialog is made from, its title edit and the message that
// refuses an empty title.
struct NewDbDialogForm {
  UINT templateId;
  int titleEdit;
  KRVSTATUS emptyTitleMessage;
};

// The comparison's own form.
extern const NewDbDialogForm COMPARE_NEW_DB_FORM;

class CDIFFNewDbDialog : public CDialog {
 public:
  // `title` is shown first; `maxTitleBytes` counts bytes of the platform character set.
  CDIFFNewDbDialog(const CKRVString& title, uint16_t maxTitleBytes, CWnd* parent = nullptr);
  CDIFFNewDbDialog(const NewDbDialogForm& form, const CKRVString& title, uint16_t maxTitleBytes,
                   CWnd* parent = nullptr);

  // After OK: the title entered.
  CKRVString m_title;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

 private:
  NewDbDialogForm m_form;
  uint16_t m_maxTitleBytes;
};
