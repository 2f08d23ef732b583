// The items of the source-control reports' documents (the report template's forms show
// them) and what the reports share: the new documents, their response links and texts.
#pragma once
#include "core/handles/INAPHandle.h"
#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Forms.
constexpr char NOLVA_REPORT_CATEGORY_FORM[] = "NOLVACategory";
constexpr char NOLVA_REPORT_CONFIG_FORM[] = "NOLVAConfig";
constexpr char NOLVA_REPORT_ITEM_FORM[] = "NOLVAItemReport";
constexpr char NOLVA_REPORT_DIFF_FORM[] = "NOLVADIFF";

// Items of the check-out report.
constexpr char RPT_DESCRIPTION[] = "frptDescription";
constexpr char RPT_TITLE[] = "frptTitle";
constexpr char RPT_REPORT_TIME[] = "frptReportTime";
constexpr char RPT_DATABASE[] = "frptDatabase";
constexpr char RPT_PROJECT[] = "frptProject";
constexpr char RPT_COMMENT[] = "frptComment";
constexpr char RPT_ITEM_NAME[] = "frptItemName";
constexpr char RPT_ISSUE[] = "frptIssue";
constexpr char RPT_TIME[] = "frptTime";
constexpr char RPT_OWNER[] = "frptOwner";
constexpr char RPT_TYPE[] = "frptType";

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
// The universal id of a saved note.
UNID NoteUnid(NOTEHANDLE note);
