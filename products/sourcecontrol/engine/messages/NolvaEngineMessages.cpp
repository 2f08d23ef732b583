// The source-control engine's messages, registered with the framework's tables; the
// Japanese table carries the English texts. Including the framework's message header
// registers its tables in the module too.
#include "core/messages/FrameworkMessages.h"
#include "engine/messages/NolvaEngineMessageIds.h"

namespace {

const MessageTableEntry kNolvaEngineMessages[] = {
    {MSG_NOLVA_CANCELLED, "Nolva!: Operation cancelled"},
    {MSG_NOLVA_CONFIG_DB_UNAVAILABLE, "Unable to open Nolva! configuration database."},
    {MSG_NOLVA_LOG_MISSING, "The Nolva! log database does not exist."},
    {MSG_NOLVA_LOG_PATH_INVALID, "The Nolva! log database path is too long or invalid."},
    {MSG_NOLVA_LOG_SERVER_UNREACHABLE, "The Nolva! log database server cannot be found, or is not responding."},
    {MSG_NOLVA_LOG_PATH_DIRECTORY, "The Nolva! log database path specifies a directory."},
    {MSG_NOLVA_LOG_NOT_SPECIFIED, "No Nolva! log database has been specified in the configuration database."},
    {MSG_NOLVA_VERSION_MAJOR, "Major"},
    {MSG_NOLVA_VERSION_MINOR, "Minor"},
    {MSG_NOLVA_VERSION_POINT, "Point"},
    {MSG_NOLVA_CONFIG_DESIGN_OUTDATED,
     "Your configuration: %s does not appear to be current for Nolva! Edition 24.  Please refresh the "
     "configuration's design ASAP to avoid major performance problems.  For help, write to %s."},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kNolvaEngineMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kNolvaEngineMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
