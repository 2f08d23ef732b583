// The display names of the analysis documents' codes ("CFRM00" ...): a process-wide map from
// code to product message, which the audit's result documents show in the selected language.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"

// Code (compared exactly, case-sensitive) to message id.
typedef std::map<std::string, KRVSTATUS> ElementTypeMap;
extern ElementTypeMap ElementTypeMessageMap;

// Fills the map with its 55 entries by assignment: filling it again changes nothing.
void InitElementTypeMessageMap();
// The message of a code; MSG_QORD_UNKNOWN for a code the map does not hold.
KRVSTATUS GetElementTypeMessage(const char* code);
// The display name in the selected language; the status of loading it.
KRVSTATUS LoadElementTypeName(const char* code, CKRVString* name);

// Every code an analysis document is written with: those of the map, then those of the
// parts that have no display name of their own (each gets a form in the analysis template).
std::vector<const char*> AllDocumentCodes();
