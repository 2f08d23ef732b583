// The source-control library's messages, registered with the framework's tables; the
// Japanese table carries the English texts.
#include "core/messages/FrameworkMessages.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

const MessageTableEntry kNolvaMessages[] = {
    {MSG_NOLVA_CURRENT_VERSION, "Current Version"},
    {MSG_NOLVA_PREVIOUS_VERSION, "Previous Version"},
    {MSG_NOLVA_NOTE_IS_NEW, "This note is new so there is no previous version to compare with."},
    {MSG_NOLVA_NO_CONFIG_DATABASE, "Nolva!: No configuration database specified for location %s. %s"},
    {MSG_NOLVA_GENERATING_REPORT, "Generating Nolva! Report"},
    {MSG_NOLVA_DATABASE_NOT_FOUND,
     "This database was not found at the location specified in the Nolva! Configuration Database.  Error: "},
    {MSG_NOLVA_NOT_FOUND_PREFIX, "Not found: "},
    {MSG_NOLVA_TIME_UNAVAILABLE, "Unavailable"},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kNolvaMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kNolvaMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
