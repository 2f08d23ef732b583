// The compare application's own messages (the start dialog's), registered with the
// framework's tables; the Japanese table carries the English texts. Including the
// framework's message header registers its tables in the module too.
#include "core/messages/FrameworkMessages.h"

namespace {

const MessageTableEntry kVarixMessages[] = {
    {77826, "Please enter a database name first."},
    {77827, "You are comparing a database with itself.  Are you sure you want to do this?"},
    {77828, "View %s not found"},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kVarixMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kVarixMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
