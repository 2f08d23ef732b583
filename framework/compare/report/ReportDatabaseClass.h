// What makes a database a report database: its design comes from the report template, so
// it names the template's design class as its design template (or among its categories).
// The report choosers list only these, and the scripted reports write into no other.
#pragma once
#include "rivov/types.h"

// The report template's design class, which databases made from it name.
constexpr char REPORT_DATABASE_CLASS[] = "KRVLogs";

// Whether a database of this design template name and categories is a report database.
bool NamesReportTemplate(const char* designTemplateName, const char* categories);
// The same for an open database, from its information; false when that cannot be read.
bool IsReportDatabase(DBHANDLE db);
