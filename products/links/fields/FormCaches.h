// What the field checks learn of a form: the field map of the form and its parts, and the
// keyword choices of its keyword fields. A run keeps both per form name (case ignored), so
// each form is read once per run and a design change is seen by the next run.
#pragma once
#include <map>
#include <vector>

#include "core/string/KRVString.h"
#include "core/string/NoCaseLess.h"
#include "extract/NoteItemCollector.h"

// Keyword field name to its choices, in the order they were found.
typedef std::map<CKRVString, std::vector<CKRVString>, CKRVStringNoCaseLess> KeywordChoiceMap;

// The two caches, keyed by form name.
typedef std::map<CKRVString, FieldTypeMap, CKRVStringNoCaseLess> FormFieldCache;
typedef std::map<CKRVString, KeywordChoiceMap, CKRVStringNoCaseLess> FormKeywordCache;
