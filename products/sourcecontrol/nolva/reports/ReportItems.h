// What the source-control reports share: their documents' forms and items (named with the
// report template), the new documents, their response links and texts.
#pragma once
#include "compare/report/SourceControlReportDocument.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Report documents are saved with this update flag.
constexpr uint16_t REPORT_SAVE_FLAGS = 4;

// The texts every document of one database repeats.
struct ReportDatabaseTexts {
  CKRVString database, project;
};

// A status's text, or the message's when it has one of its own.
CKRVString StatusText(KRVSTATUS status);
// Saves the report document; a failure is reported and returned with 0x8000.
KRVSTATUS SaveReportDocument(NOTEHANDLE note, uint16_t flags);
