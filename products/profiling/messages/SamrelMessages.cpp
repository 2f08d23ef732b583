// The profiling product's own messages, registered with the framework's tables; the
// Japanese table carries the English texts. Including the framework's message header
// registers its tables in the module too.
#include "common/SamrelMessageIds.h"
#include "core/messages/FrameworkMessages.h"

namespace {

const MessageTableEntry kSamrelMessages[] = {
    {MSG_SAMREL_CANNOT_OPEN_RESULTS, "Error (0x%X): Could not open results file '%s'"},
    {MSG_SAMREL_OTHER_VERSION, "This data file was created with a different version of Samrel."},
    {MSG_SAMREL_NOT_A_SNAPSHOT, "Error ( %X ): The file selected is not a valid Korvane Samrel Snapshot."},
    {MSG_SAMREL_FUNCTION_NOT_LOADED, "Instrument Lines: Could not load function %s."},
    {MSG_SAMREL_JUMP_TOO_BIG, "Instrument Lines: Jump too big: %s."},
    {MSG_SAMREL_NO_DECLARATIONS, "Instrument failed: Could not create declarations. Module:'%s'."},
    {MSG_SAMREL_NO_LINES, "NO LINES: Line instrumentation skipped for function '%s'."},
    {0, nullptr},
};

const CKRVMessageTableRegistrar kEnglish(kSamrelMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kSamrelMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
