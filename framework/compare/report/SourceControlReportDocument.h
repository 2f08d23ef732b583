// The documents of the source-control reports: the check-out report's category, database
// and element documents, and the change report's change documents. The report template
// holds their forms and a view that shows them; the source-control library writes them.
#pragma once

// Forms.
constexpr char NOLVA_REPORT_CATEGORY_FORM[] = "NOLVACategory";
constexpr char NOLVA_REPORT_CONFIG_FORM[] = "NOLVAConfig";
constexpr char NOLVA_REPORT_ITEM_FORM[] = "NOLVAItemReport";
constexpr char NOLVA_REPORT_DIFF_FORM[] = "NOLVADIFF";

// Items of the check-out report's documents (the change documents share the first four).
constexpr char NOLVA_RPT_DESCRIPTION[] = "frptDescription";
constexpr char NOLVA_RPT_REPORT_TIME[] = "frptReportTime";
constexpr char NOLVA_RPT_DATABASE[] = "frptDatabase";
constexpr char NOLVA_RPT_PROJECT[] = "frptProject";
constexpr char NOLVA_RPT_TITLE[] = "frptTitle";
constexpr char NOLVA_RPT_COMMENT[] = "frptComment";
constexpr char NOLVA_RPT_ITEM_NAME[] = "frptItemName";
constexpr char NOLVA_RPT_ISSUE[] = "frptIssue";
constexpr char NOLVA_RPT_TIME[] = "frptTime";
constexpr char NOLVA_RPT_OWNER[] = "frptOwner";
constexpr char NOLVA_RPT_TYPE[] = "frptType";

// Items of a change document.
constexpr char NOLVA_DIFF_BEGIN_TEXT[] = "frptCLLabelBeginText";
constexpr char NOLVA_DIFF_BEGIN_TIME[] = "frptCLLabelBeginTime";
constexpr char NOLVA_DIFF_END_TEXT[] = "frptCLLabelEndText";
constexpr char NOLVA_DIFF_END_TIME[] = "frptCLLabelEndTime";
constexpr char NOLVA_DIFF_CHANGE_TYPE[] = "frptChangeType";
constexpr char NOLVA_DIFF_DATABASE_DBID[] = "frptDatabaseDBID";
constexpr char NOLVA_DIFF_DATABASE_SERVER[] = "frptDatabaseServer";
constexpr char NOLVA_DIFF_DATABASE_PATH[] = "frptDatabasePath";
constexpr char NOLVA_DIFF_ELEMENT[] = "frptNOLVADiffElement";
constexpr char NOLVA_DIFF_ELEMENT_TYPE[] = "frptNOLVADiffElementType";
constexpr char NOLVA_DIFF_OWNER[] = "frptNOLVADiffOwner";
constexpr char NOLVA_DIFF_SORT[] = "frptNOLVADiffSort";
constexpr char NOLVA_DIFF_DATE[] = "frptNOLVADiffDate";
constexpr char NOLVA_DIFF_CHECK_OUT_DATE[] = "frptNOLVADiffCODate";
constexpr char NOLVA_DIFF_COMMENT[] = "frptNOLVADiffComment";
constexpr char NOLVA_DIFF_ISSUES_DATABASE[] = "frptNOLVAIssuesDatabase";
constexpr char NOLVA_DIFF_ISSUES_LIST[] = "frptNOLVAIssuesList";
constexpr char NOLVA_DIFF_BODY[] = "frptNOLVADifference";
