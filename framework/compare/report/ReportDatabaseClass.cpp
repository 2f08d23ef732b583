// Telling report databases from other databases by their design template.
#include "compare/report/ReportDatabaseClass.h"

#include <cstring>

#include "rivov/db.h"
#include "rivov/status.h"

bool NamesReportTemplate(const char* designTemplateName, const char* categories) {
  // The name has to match the class exactly, but the categories only have to contain it. A
  // category list reading "Tools,KRVLogs" therefore passes, while a design template named
  // "KRVLogs2" does not pass by its name. Both tests are case-sensitive.
  return std::strcmp(designTemplateName, REPORT_DATABASE_CLASS) == 0 ||
         std::strstr(categories, REPORT_DATABASE_CLASS) != nullptr;
}

bool IsReportDatabase(DBHANDLE db) {
  char info[DB_INFO_SIZE] = {}, designTemplate[DB_INFO_SIZE] = {}, categories[DB_INFO_SIZE] = {};
  if (DbInfoGet(db, info, sizeof info) != NOERROR) return false;
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, designTemplate, sizeof designTemplate);
  DbInfoFieldGet(info, INFOFIELD_CATEGORIES, categories, sizeof categories);
  return NamesReportTemplate(designTemplate, categories);
}
