// The compare menu add-in's own message table, in English and Japanese (the Japanese
// table carries the English text, as the framework's do where no Japanese text differs).
// Registered when the module loads.
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageTable.h"

namespace {

#define ADDIN_MESSAGES {MSG_COMPARE_MENU_TEXT, "Varix of &2 Documents"},

const MessageTableEntry kAddinMessagesEnglish[] = {ADDIN_MESSAGES{0, nullptr}};
const MessageTableEntry kAddinMessagesJapanese[] = {ADDIN_MESSAGES{0, nullptr}};

#undef ADDIN_MESSAGES

const CKRVMessageTableRegistrar g_english{kAddinMessagesEnglish, MESSAGE_LANGUAGE_ENGLISH};
const CKRVMessageTableRegistrar g_japanese{kAddinMessagesJapanese, MESSAGE_LANGUAGE_JAPANESE};

}  // namespace
