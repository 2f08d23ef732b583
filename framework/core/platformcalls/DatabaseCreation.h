// Creating a database for the suite's own use (logs, reports, snapshots, analyses): from a
// template's design or empty, titled, with its icon note made ready for use.
#pragma once
#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Design classes copied from a template, the creation flags, the class of an empty
// database and the template-apply flags, as the platform's creation calls take them.
constexpr uint16_t CREATE_TEMPLATE_CLASS_MASK = 32766;
constexpr uint32_t CREATE_TEMPLATE_FLAGS = 32;
constexpr uint16_t CREATE_EMPTY_CLASS = 0xFF01;
constexpr uint32_t CREATE_APPLY_TEMPLATE_FLAGS = 6;

// Creates the database at `path` (from the design of the template `templatePath`, found
// as DbTemplateFind finds it, or empty when it is null or empty), sets its title when
// `title` is not empty, clears the icon note's refresh marks, and with a template applies
// its design once more. The database is left open in `db` whenever the creation steps
// succeeded; a failing creation or reopen answers its status with `db` closed and
// NULLHANDLE (a template not found is first reported as an error line naming it and the
// folders searched). Otherwise answers the status of applying the template, or without
// one that of the icon note (a database without one is no error).
KRVSTATUS CreateDatabaseFromTemplate(const char* path, const char* title, const char* templatePath, DBHANDLE* db);
