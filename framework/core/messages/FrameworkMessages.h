// The framework's two message sets (framework messages and design property labels), each as
// an English and a Japanese table, and the ids framework code names. Including this header
// registers the four tables in the including module.
#pragma once
#include "core/messages/MessageTable.h"

// Message tables of the framework (ids 67584-68561 and 69376-73650).
extern const MessageTableEntry g_FrameworkMessagesEnglish[];
extern const MessageTableEntry g_FrameworkMessagesJapanese[];
extern const MessageTableEntry g_PropertyLabelsEnglish[];
extern const MessageTableEntry g_PropertyLabelsJapanese[];

namespace framework_messages_registration {
static const CKRVMessageTableRegistrar g_FrameworkEnglish{g_FrameworkMessagesEnglish, MESSAGE_LANGUAGE_ENGLISH};
static const CKRVMessageTableRegistrar g_FrameworkJapanese{g_FrameworkMessagesJapanese, MESSAGE_LANGUAGE_JAPANESE};
static const CKRVMessageTableRegistrar g_LabelsEnglish{g_PropertyLabelsEnglish, MESSAGE_LANGUAGE_ENGLISH};
static const CKRVMessageTableRegistrar g_LabelsJapanese{g_PropertyLabelsJapanese, MESSAGE_LANGUAGE_JAPANESE};
}  // namespace framework_messages_registration

// Framework message ids named in code; the texts live in FrameworkMessages.inc.
constexpr KRVSTATUS MSG_UNAVAILABLE = 67605;  // "<Unavailable>"
constexpr KRVSTATUS MSG_NOTE_OPEN_ERROR = 67606;  // "Error: '%s' opening a note in database '%s'."
constexpr KRVSTATUS MSG_NOTE_UPDATE_ERROR = 67609;  // "Error: '%s' updating note '%s' in database '%s'."
constexpr KRVSTATUS MSG_NOTE_ERROR = 67613;  // "Error: '%s' in note '%s', database '%s'."
constexpr KRVSTATUS MSG_ENTRY_NOT_FOUND = 67674;  // "Entry not found": the platform lacks a function
constexpr KRVSTATUS MSG_STRING_NOT_FOUND = 67703;  // "Error: String not found"
constexpr KRVSTATUS MSG_LANGUAGE_KONKANI = 68461;  // reached only through the tag "x-KOK"
constexpr KRVSTATUS MSG_LANGUAGE_FIRST = 68435;  // "Afrikaans"; one id per listed language code
constexpr KRVSTATUS MSG_REGION_FIRST = 68487;  // "Algeria"; one id per listed region code
