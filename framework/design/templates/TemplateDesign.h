// Building the design of a template the suite makes at build time (report, configuration
// and log templates): the template file with its title and design template name, forms
// with their fields, and views with a selection formula and columns.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// Column flags of a view format, as the platform's view index reads them.
enum : uint16_t { TEMPLATE_COLUMN_SORTED = 0x0001, TEMPLATE_COLUMN_DESCENDING = 0x0004 };

struct TemplateForm {
  const char* title;  // "Name|alias"
  std::vector<const char*> fields;
};

// A column shows its item, or the value of its formula when it has one; the entry's
// summary carries the value under the item's name either way.
struct TemplateViewColumn {
  const char* item;
  const char* title;
  uint16_t flags = 0;
  const char* formula = nullptr;
};

struct TemplateView {
  const char* title;      // "Name|alias"
  const char* selection;  // "SELECT ..."
  std::vector<TemplateViewColumn> columns;
  uint16_t tableFlags = 0;  // 0: responses below their parents
};

// Makes the template file (replacing an existing one) and opens it with
// its title and design template name set. The caller closes `db`.
KRVSTATUS CreateTemplateDatabase(const char* path, const char* title, const char* templateName, DBHANDLE* db);

// Adding design notes, each saved at once.
KRVSTATUS AddTemplateForm(DBHANDLE db, const TemplateForm& form);
KRVSTATUS AddTemplateView(DBHANDLE db, const TemplateView& view);

// The main of a program that makes one template file named by its only argument in the
// data directory: 2 for a wrong command line, 1 when the platform or `build` fails, else 0.
int RunTemplateProgram(int argc, char** argv, const char* program, STATUS (*build)(const char* path));
