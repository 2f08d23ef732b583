// Collecting the choices of a form's keyword fields, following the subforms its hotspots
// place, and testing a stored value against them.
#pragma once
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "design/itemvalues/ItemComposite.h"
#include "fields/FormCaches.h"
#include "rivov/types.h"

class CKRVNoteSet;

struct KeywordChoiceCollector {
  NOTEHANDLE copy = NULLHANDLE;  // the document copy formulas compute over (defaults go in)
  KeywordChoiceMap* choices = nullptr;
  const CKRVNoteSet* designs = nullptr;  // where subforms are found
};

// The form-part callback (userData: a KeywordChoiceCollector): walks the note's "$Body",
// subforms expanded in place; the body's load status, else 0.
KRVSTATUS CollectKeywordChoices(NOTEHANDLE designNote, void* userData);

// A field record's choices: its static list, or what its formula computes.
void ReadKeywordField(CompositeRecordList& records, const CKRVCDRecord& field, KeywordChoiceCollector* collector);
// The formula's text or text-list value, appended to the field's choices; the defaults of
// the fields it reads are computed into the copy first.
void EvaluateKeywordFormula(CompositeRecordList& records, const CKRVString& fieldName,
                            const std::vector<uint8_t>& formula, KeywordChoiceCollector* collector);
// Whether a choice allows the value: its alias (after "|") when it has one, else its text,
// case ignored.
bool IsAllowedKeywordValue(const std::vector<CKRVString>& choices, const CKRVString& value);
