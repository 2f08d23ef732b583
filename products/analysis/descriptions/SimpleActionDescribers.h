// The twelve simple-action describers, each the section of one record kind: the mail actions
// (send mail, newsletter, reply), the field actions (modify field, modify by form, formula)
// and the document actions (delete, read marks, send document, copy to database, folder,
// run agent).
#pragma once
#include "descriptions/SimpleAction.h"

#define QORD_SIMPLE_ACTION(name)                          \
  class name : public CQORDSimpleAction {                 \
   public:                                                \
    using CQORDSimpleAction::CQORDSimpleAction;           \
    void Describe(IKRVRichTextField* builder) override;   \
  };
QORD_SIMPLE_ACTION(CQORDActionSendMail)
QORD_SIMPLE_ACTION(CQORDActionNewsletter)
QORD_SIMPLE_ACTION(CQORDActionReply)
QORD_SIMPLE_ACTION(CQORDActionModifyField)
QORD_SIMPLE_ACTION(CQORDActionByForm)
QORD_SIMPLE_ACTION(CQORDActionFormula)
QORD_SIMPLE_ACTION(CQORDActionDelete)
QORD_SIMPLE_ACTION(CQORDActionReadMarks)
QORD_SIMPLE_ACTION(CQORDActionSendDocument)
QORD_SIMPLE_ACTION(CQORDActionDbCopy)
QORD_SIMPLE_ACTION(CQORDActionFolder)
QORD_SIMPLE_ACTION(CQORDActionRunAgent)
#undef QORD_SIMPLE_ACTION
