// LinkReportWriter: turns the results of a link check into "LINKREPORT" documents of the
// report database: one per result, the orphaned-agent-data summary, the "no errors"
// document and the closing document of a run that did not finish.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "records/LinkCheckResult.h"
#include "records/NoteCheckContext.h"
#include "rivov/types.h"

// One orphaned agent data note: its note id as "0x%.4x" and its size in bytes.
struct AgentDataEntry {
  CKRVString name;
  uint32_t size = 0;
};

class LinkReportWriter {
 public:
  // Takes the checked database's identity and the run's start time.
  void Prepare(DBHANDLE checked);

  // The documents; each answers 0 or the status of creating or saving it.
  KRVSTATUS WriteResult(uint32_t testName, const LinkCheckResult& result, const NoteCheckContext& context);
  KRVSTATUS WriteNoErrors(uint32_t options);
  KRVSTATUS WriteAgentData(uint32_t options, const std::vector<AgentDataEntry>& entries);
  // A run that was stopped (STATUS_STOPPED) or whose walk failed with `status`.
  KRVSTATUS WriteUnfinished(uint32_t options, KRVSTATUS status);

  TIMEDATE runTime = {};
  DBHANDLE source = 0;  // not owned
  CKRVString sourceDbId;
  CKRVString sourceTitle;
  CKRVString sourceServer;
  CKRVString sourcePath;
  DBHANDLE reportDb = 0;  // the run closes it

 private:
  // A new document with the form and the header items every document carries.
  KRVSTATUS CreateDocument(NOTEHANDLE* note) const;
  void WriteSourceItems(NOTEHANDLE note, uint32_t options) const;
  // A summary document titled by `title` with `error` as its error text, saved and closed.
  KRVSTATUS WriteSummary(uint32_t options, KRVSTATUS title, const CKRVString& error) const;
};

// The words of the set options, lowest bit first; "Default" for none.
std::vector<CKRVString> ListOptionWords(uint32_t options);
// What the report names a note by: "Document: " and the window title for a data document,
// else its design title; empty when the note cannot be opened. A closed note is opened for
// the title alone.
CKRVString NoteDisplayTitle(const NoteCheckContext& context);
// Text items: line feeds become the platform's NUL separators; a text longer than one
// item holds is cut at a whole character.
void WriteReportText(NOTEHANDLE note, const char* itemName, const CKRVString& text);
