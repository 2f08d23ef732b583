// The hook's own messages, registered with the framework's tables; the hook always shows
// them in English, so the Japanese table carries the same texts.
#include "core/messages/FrameworkMessages.h"
#include "hook/messages/HookMessageIds.h"

namespace {

const MessageTableEntry kHookMessages[] = {
    {MSG_HOOK_DISABLED_FOR_DATABASE,
     "Nolva! could not initialise for this database. The hook has been disabled and the current update ignored."},
    {MSG_HOOK_ASK_CHECK_OUT, "Nolva!: %s is not checked out. Would you like to check it out?"},
    {MSG_HOOK_OLDER_VERSION,
     "Nolva!: %s is not checked out.\nNolva! cannot check the note out for you because the version you are working "
     "on is not the most recent.."},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kHookMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kHookMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
