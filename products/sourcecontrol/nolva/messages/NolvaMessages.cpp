// The source-control library's messages, registered with the framework's tables; the
// Japanese table carries the English texts.
#include "core/messages/FrameworkMessages.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

const MessageTableEntry kNolvaMessages[] = {
    {MSG_NOLVA_CURRENT_VERSION, "Current Version"},
    {MSG_NOLVA_PREVIOUS_VERSION, "Previous Version"},
    {MSG_NOLVA_NOTE_IS_NEW, "This note is new so there is no previous version to compare with."},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kNolvaMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kNolvaMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
