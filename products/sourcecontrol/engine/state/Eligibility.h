// Whether a note is under source control at all: data documents by their title item,
// design notes by their kind, their "$Flags" and the switch that takes one out; and the
// template a design element inherits from.
#pragma once
#include <cstdint>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "rivov/types.h"

// Items the test reads.
constexpr char ELIGIBILITY_DATA_TITLE_ITEM[] = "$KRVTitle";
constexpr char ELIGIBILITY_FLAGS_EXT_ITEM[] = "$FlagsExt";
constexpr char ELIGIBILITY_CLASS_ITEM[] = "$Class";
// "$Flags" letters: hidden from the design list ("V"); no design refresh ("P").
constexpr char ELIGIBILITY_HIDDEN_FLAG = 'V';
constexpr char ELIGIBILITY_PROHIBIT_REFRESH_FLAG = 'P';
// The most bytes of "$Flags" and "$FlagsExt" read.
constexpr uint16_t ELIGIBILITY_FLAGS_BYTES = 31;

KRVSTATUS IsManageableElement(NOTEHANDLE note, bool* manageable);
// 68912 for a data document (not manageable); a classification failure's status.
KRVSTATUS IsManageableDesignKind(uint16_t noteClass, const char* title, const char* flags, const char* flagsExt,
                                 bool* manageable);
// Inherits when "$Flags" holds no "P" and "$Class" is not empty; `templateName` gets "$Class".
KRVSTATUS GetInheritanceTemplate(NOTEHANDLE note, bool* inherits, CKRVString* templateName);
