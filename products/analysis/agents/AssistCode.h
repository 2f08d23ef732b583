// The code of an agent or web service as its $AssistAction keeps it (simple actions, a
// formula, RivovScript or a Java program), written as code items, script chunks and Java
// classes, with the code kinds for "fccdType"; and the search of $AssistQuery.
#pragma once
#include <cstdint>
#include <vector>

#include "core/messages/MessageTable.h"
#include "agents/AssistSchedule.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

class CQORDObject;
class FieldCrossReference;

// Removes the code and search items ("fccdType", "fccdAction" to "fccdJavaLibraryFiles",
// "fageSearch", "fageSearch_2") an earlier analysis wrote.
void DeleteCodeItems(NOTEHANDLE note);

// What the code of $AssistAction turned out to be.
struct AssistCode {
  std::vector<CKRVString> types;  // "Simple_Action", "Formula", "Script", "Java"
  bool scriptInItem = false;      // a RivovScript action whose source is in $AgentHScript
};

// How the element's code is read: the formula as a selection or not, Java source stored
// with the element ("j" in $Flags).
struct CodeSettings {
  bool selection;
  bool javaStored;
};

// Writes the code of $AssistAction into the analysis note and its element's sub-nodes; field
// names read by a formula join `xref`. The status of loading $AssistAction (nothing written).
KRVSTATUS WriteAssistCode(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote, const CodeSettings& settings,
                          FieldCrossReference* xref, AssistCode* code);
// The steps an agent of the newer generation and a web service share: $AssistInfo loaded and
// the schedule written, then the code. `complete` is set only when both were written; else
// the status the analysis ends with (0 for an $AssistInfo of the wrong length).
KRVSTATUS WriteScheduleAndCode(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote,
                               const ScheduleStyle& style, FieldCrossReference* xref, AssistCode* code,
                               bool* complete);
// The source of $AgentHScript as "fccdScript" and its chunks; false when the note has none.
bool WriteScriptItemCode(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote);

// Every source file of the note's Java archives, in file-name order (names equal but for case
// kept apart), appended to "fccdJava" as Java of `javaKind` (a code kind of the Java colouring)
// and as a Java-class document each.
void WriteJavaSources(CQORDObject* element, NOTEHANDLE note, NOTEHANDLE designNote, uint32_t javaKind);

// "fageSearch_2" = "Search" and the description of $AssistQuery as "fageSearch".
void WriteAssistSearch(NOTEHANDLE note, NOTEHANDLE designNote);
