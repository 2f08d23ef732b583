// The compare application's own messages (the start dialog's and the scripted reports'),
// registered with the framework's tables; the Japanese table carries the English texts.
// Including the framework's message header registers its tables in the module too.
#include "core/messages/FrameworkMessages.h"

namespace {

const MessageTableEntry kVarixMessages[] = {
    {77826, "Please enter a database name first."},
    {77827, "You are comparing a database with itself.  Are you sure you want to do this?"},
    {77828, "View %s not found"},
    {77829, "Error: no database given as the first database."},
    {77830, "Error: no database given as the second database."},
    {77831, "Error: no view given."},
    {77832, "Error: '%s' opening the report template '%s'."},
    {77833, "Error: the report database '%s' is one of the databases compared; nothing was written to it."},
    {77834, "Error: '%s' is not a report database (its design does not come from the report template); "
            "nothing was written to it."},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kVarixMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kVarixMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
