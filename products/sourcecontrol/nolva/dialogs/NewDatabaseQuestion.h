// Creating a missing database on the user's word: the question, the "Create New Database"
// dialog with a proposed title, and the database made from a template. The configuration
// dialog makes log databases with it, the report dialogs report databases.
#pragma once
#include "afxwin.h"
#include "core/messages/MessageTable.h"

// Buffer of a network path built from a server and a file.
constexpr uint32_t NOLVA_NETWORK_PATH_BYTES = 260;

// What the creation asks and uses.
struct NewDatabaseForm {
  KRVSTATUS question;      // Yes/No
  KRVSTATUS titleMessage;  // the title proposed
  const char* templateFile;
};

// 0 once the database was made (and closed); 101679 when the user said No or cancelled the
// title; else the creation's status, nothing shown.
KRVSTATUS CreateAskedDatabase(CWnd* parent, const char* networkPath, const NewDatabaseForm& form);
