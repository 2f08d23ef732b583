// A database the analysis writes into: opened when it exists, else made from a template
// with a title. Nothing is left open on failure.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// 0 with the database open in `db`; MSG_QORD_TEMPLATE_MISSING when the template does not
// exist; otherwise the status of the open or of the creation, `db` null.
KRVSTATUS OpenOrCreateDatabase(const char* path, const char* title, const char* templatePath, DBHANDLE* db);
