// The two entry points of a note comparison: CompareRivovInteractive shows the comparison
// of two open notes, CompareRivovToReport writes it into an item of a note the caller owns.
// Each makes a compare session, runs it and destroys it; the notes stay the caller's.
#pragma once
#include <cstdint>

#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"

// The help database the session opens, by the "Varix" key that names another one.
constexpr char HELP_DATABASE_KEY[] = "DIFFHelpDatabase";
constexpr char HELP_DATABASE_DEFAULT[] = "diffhelp.nsf";
// The hidden list box of a session: its control id and styles.
constexpr UINT SESSION_LIST_BOX_ID = 100;
constexpr DWORD SESSION_LIST_BOX_STYLES = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_MULTIPLESEL |
                                          LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
// The window that parents it when the thread has no main window.
constexpr char16_t SESSION_PARENT_CLASS[] = u"RIVOV";

// Either note may be null (that side is missing), not both. Captions are LMBCS and may be
// null. 0; MSG_ITEMS_MERGED when flags hold SESSION_FLAG_REPORT_MERGED and a merge ran;
// the failure of building the session.
KRVSTATUS CompareRivovInteractive(NOTEHANDLE leftNote, NOTEHANDLE rightNote, uint32_t flags, const char* leftCaption,
                                  const char* rightCaption);
// The report goes into item `itemName` of `reportNote`, which the caller saves; the status
// of the report writer.
KRVSTATUS CompareRivovToReport(NOTEHANDLE leftNote, NOTEHANDLE rightNote, NOTEHANDLE reportNote, const char* itemName,
                               const char* leftCaption, const char* rightCaption);

// A comparison started inside another: the outer session's merge restrictions (0x400 and
// 0x800) hold in it too; the interactive entry's answer.
KRVSTATUS RunNestedCompare(NOTEHANDLE leftNote, NOTEHANDLE rightNote, uint32_t outerFlags, const char* leftCaption,
                           const char* rightCaption);

// The interactive entry's answer from the session's build status, flags and merged byte.
KRVSTATUS InteractiveResult(KRVSTATUS built, uint32_t flags, bool merged);

// Report options a report run clears and sets in the process-wide options for its length.
constexpr uint32_t REPORT_RUN_OPTIONS_CLEARED = REPORT_HIDE_PROPERTIES | REPORT_ONE_DOCUMENT_PER_ELEMENT;
constexpr uint32_t REPORT_RUN_OPTIONS_SET = REPORT_INTO_CALLER_NOTE | REPORT_CD_RECORD_FILTER |
                                            REPORT_HIDE_IDENTICAL_PROPERTIES | REPORT_HIDE_IDENTICAL | REPORT_SMART_FILTER;
// Writes the session as rich text into the report note's item, the two captions as the
// side titles. The writer neither saves nor closes the note.
KRVSTATUS WriteSessionReport(CDIFFParentTree& session, NOTEHANDLE reportNote, const char* itemName);
