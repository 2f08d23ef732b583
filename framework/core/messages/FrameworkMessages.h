// The framework's two message sets (framework messages and design property labels), each as
// an English and a Japanese table, and the ids framework code names. Including this header
// registers the four tables in the including module.
#pragma once
#include "core/messages/FrameworkMessageIds.h"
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
