// SearchReport: the writer of a run's report documents: a category document naming the
// time and the searched database, a summary document below it whose body takes the run's
// log, and, when asked, one document per searched element with its part of the log.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "rivov/types.h"

// The paragraph style every report body registers, and the font of its first, empty
// paragraph (face 1, plain, colour 0, 10 points).
constexpr char SEARCH_REPORT_STYLE_NAME[] = "Normal";
constexpr uint32_t SEARCH_REPORT_FIRST_FONT = 0x0A000001;

struct SearchReport {
  // Opens (or, when it does not exist, creates from the report template with
  // `newDatabaseTitle`) the report database and begins the report. A directory is refused
  // with 68038, a creation that fails with 68035.
  KRVSTATUS Open(const char* path, DBHANDLE searched, const char* newDatabaseTitle, const char* reportTitle,
                 int32_t interactive);
  // Writes the category and summary documents and starts the summary's body; a failure
  // closes the writer and the database.
  KRVSTATUS Begin(DBHANDLE searched, const char* reportTitle);
  // One element document per element, when asked: the element still open is ended with
  // zero counts first. A failure leaves no element open.
  KRVSTATUS BeginElement(const char* elementName);
  // Writes the counts and saves the element document when a line reached it.
  KRVSTATUS EndElement(double found, double replaced, double errors);
  // With status 0 finishes and saves the summary; otherwise discards its body. Ends any
  // open element and, when asked, closes the database.
  KRVSTATUS Close(KRVSTATUS status, bool closeDatabase);

  // Appends a log line to the open element's body (marking it as having content) or else
  // to the summary's; a builder whose append fails is discarded and forgotten.
  void AppendLine(const char* text, uint32_t fontId);
  // The summary document the run writes its totals on; none unless the report is open.
  NOTEHANDLE SummaryDocument() const { return open ? summary : NULLHANDLE; }

  DHANDLE mainBuilder = NULLHANDLE;
  uint32_t styleId = 0;
  DBHANDLE database = NULLHANDLE;
  int32_t open = 0;
  DHANDLE responseBuilder = NULLHANDLE;
  int32_t interactive = 0;
  NOTEHANDLE summary = NULLHANDLE;
  int32_t responsePerElement = 0;
  UNID summaryId{};
  NOTEHANDLE element = NULLHANDLE;
  int32_t elementHasContent = 0;

 private:
  KRVSTATUS CreateHeaderDocuments(DBHANDLE searched, const char* reportTitle);
  KRVSTATUS StartBody(NOTEHANDLE note, DHANDLE* builder);
  KRVSTATUS CloseSummary(KRVSTATUS status);
  KRVSTATUS EndOpenElement();
};
