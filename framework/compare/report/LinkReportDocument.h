// The link checker's report documents: their form and the items the report database's
// view of them sorts and shows. The report template and the link checker both read these.
#pragma once

constexpr char LINK_REPORT_FORM[] = "LINKREPORT";

// Items the view and the form show (the writer also writes the others of a document).
constexpr char LINK_REPORT_ITEM_TIME[] = "frptLinkTime";
constexpr char LINK_REPORT_ITEM_ERROR_TYPE[] = "frptErrType";
constexpr char LINK_REPORT_ITEM_TEST_NAME[] = "frptReportTestName";
constexpr char LINK_REPORT_ITEM_NOTE_TITLE[] = "frptLinkNoteTitle";
constexpr char LINK_REPORT_ITEM_RESULT[] = "frptLinkResult";
constexpr char LINK_REPORT_ITEM_ERROR[] = "frptLinkError";
constexpr char LINK_REPORT_ITEM_MESSAGE[] = "frptLinkMessage";
constexpr char LINK_REPORT_ITEM_SOURCE_TITLE[] = "frptLinkSourceTitle";
constexpr char LINK_REPORT_ITEM_SOURCE_PATH[] = "frptLinkSourcePath";
constexpr char LINK_REPORT_ITEM_OPTIONS[] = "frptLinkOptions";
constexpr char LINK_REPORT_ITEM_DETAIL_TYPE[] = "frptDetailType";
