// NoteCheckContext: what the checks of one note share: the run's options and state, the
// note's identity, its link tables and parent, and the links extraction found in it. A copy
// is complete on its own (the report writer keeps copies); the open note is shared, never
// owned: the driver closes it.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "records/LinkRecord.h"
#include "rivov/types.h"

class CKRVNoteSet;
struct LocationLookup;

typedef std::array<uint8_t, NOTE_LINK_SIZE> NoteLinkValue;
typedef std::map<uint16_t, NoteLinkValue> NoteLinkTable;

// Buffers of the note's flags and of the database path's parts.
enum : uint16_t { NOTE_FLAGS_SIZE = 32, PATH_PART_SIZE = 256 };

struct NoteCheckContext {
  // Extraction: opens the note (unless open) and fills `links`, the link tables, the parent
  // and the agent's run-data note; the status of reading the note.
  KRVSTATUS ExtractLinks();
  // Opens the note named by noteId into `note` and fills the note fields; CloseNote (the
  // driver's step) closes it.
  KRVSTATUS OpenNote();
  void CloseNote();

  // Steps of the extraction.
  void ReadLinkTables();
  KRVSTATUS ScanDocumentItems(NOTEHANDLE document);
  KRVSTATUS ScanRichTextItem(CKRVItemComposite& composite, const CKRVString& itemName);
  // Appends the links of one finding: a link per parsed Rivov URL and per URL text, else the
  // link itself.
  void AddFoundLinks(const LinkRecord& link, const CKRVString& itemName);

  uint32_t options = 0;
  std::vector<LinkRecord> links;
  NoteLinkTable noteLinks;
  NoteLinkTable formLinks;
  NOTEID noteId = 0;
  uint8_t noteUnid[16] = {};
  uint16_t noteClass = 0;
  char flags[NOTE_FLAGS_SIZE] = {};
  CKRVString formName;
  DBHANDLE database = 0;  // not owned
  char server[PATH_PART_SIZE] = {};
  char file[PATH_PART_SIZE] = {};
  const CKRVNoteSet* designRivov = nullptr;  // not owned
  LocationLookup* location = nullptr;        // the run's, not owned
  uint8_t parentUnid[16] = {};
  NOTEHANDLE note = 0;  // shared, never owned
  uint32_t urlTimeout = 0;
  std::vector<CKRVString> fieldFilter;
  uint8_t isAgent = 0;
  uint8_t agentDataUnid[16] = {};

 private:
  KRVSTATUS ScanFormRichText();
  KRVSTATUS ScanNavigatorLayout();
  KRVSTATUS ReadAgentRunData();
  void ReadParent();
};
