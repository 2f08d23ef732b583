// The profiling product's own messages, registered with the framework's tables; the
// Japanese table carries the English texts. Including the framework's message header
// registers its tables in the module too.
#include "common/SamrelMessageIds.h"
#include "core/messages/FrameworkMessages.h"

namespace {

// Each entry pairs a message id with its text, and the closing entry of id 0 and null text marks
// the end, so new messages go above it. The placeholders are printf-style, and their order and
// types are a contract with the code that fills them in: the hotspot text takes a number and then
// a string, and swapping the two would misread the arguments. "0x%.4X" pads to four digits, so
// status 546 reads 0x0222, where "0x%X" gives 0x222. In the file filter, bars separate each label
// from its pattern and a double bar ends the list.
const MessageTableEntry kSamrelMessages[] = {
    {MSG_SAMREL_CANNOT_OPEN_RESULTS, "Error (0x%X): Could not open results file '%s'"},
    {MSG_SAMREL_OTHER_VERSION, "This data file was created with a different version of Samrel."},
    {MSG_SAMREL_NOT_A_SNAPSHOT, "Error ( %X ): The file selected is not a valid Korvane Samrel Snapshot."},
    {MSG_SAMREL_FUNCTION_NOT_LOADED, "Instrument Lines: Could not load function %s."},
    {MSG_SAMREL_JUMP_TOO_BIG, "Instrument Lines: Jump too big: %s."},
    {MSG_SAMREL_NO_DECLARATIONS, "Instrument failed: Could not create declarations. Module:'%s'."},
    {MSG_SAMREL_NO_LINES, "NO LINES: Line instrumentation skipped for function '%s'."},
    {MSG_SAMREL_HOTSPOT_TOO_BIG, "Instrument failed: Hotspot > 64k: (%d) %s."},
    {MSG_SAMREL_NO_DESIGN_SAVE,
     "You cannot save design elements while Samrel is running.\nPlease shut down Samrel before making design changes."},
    // The server hook.
    {MSG_SAMREL_CONFIG_OPEN_ERROR, "Error opening configuration file %s"},
    {MSG_SAMREL_LOG_OPEN_ERROR, "Error opening log file %s"},
    // The results window and its panes.
    {MSG_SAMREL_MILLISECONDS, "milliseconds"},
    {MSG_SAMREL_SECONDS, "seconds"},
    {MSG_SAMREL_COLUMN_FUNCTION, "Fn"},
    {MSG_SAMREL_COLUMN_CALLS, "Calls"},
    {MSG_SAMREL_COLUMN_TIME, "Time"},
    {MSG_SAMREL_COLUMN_WITH_CHILDREN, "Time + Children"},
    {MSG_SAMREL_COLUMN_PARENT, "% Parent"},
    {MSG_SAMREL_COLUMN_AVERAGE, "Average"},
    {MSG_SAMREL_COLUMN_AVERAGE_CHILDREN, "Ave + Children"},
    {MSG_SAMREL_FILE_FILTER, "Samrel Snapshots (*.qvf)|*.qvf|All Files (*.*)|*.*||"},
    {MSG_SAMREL_TAB_CHILDREN, "Children"},
    {MSG_SAMREL_TAB_SOURCE, "Source"},
    {MSG_SAMREL_CANNOT_SAVE, "Error (0x%X): Could not save results."},
    {MSG_SAMREL_SAVE_QUESTION, "Would you like to save the results?"},
    {MSG_SAMREL_COLUMN_LINE_TIME, "Time"},
    {MSG_SAMREL_COLUMN_SOURCE, "Source"},
    {MSG_SAMREL_COLUMN_ELEMENT, "Element"},
    {MSG_SAMREL_COLUMN_ITEM, "Item"},
    {MSG_SAMREL_SOURCE_ERROR, "Error loading source - (0x%.4X) %s"},
    {MSG_SAMREL_SESSION_ERRORS,
     "There were errors durring the Samrel session. Use 'View->Errors...' to view them."},
    // The entry and the run control.
    {MSG_SAMREL_HOOK_NOT_RUNNING, "Samrel hook is not running!\nYou must enable the hook before you can use Samrel."},
    {MSG_SAMREL_DESIGN_HIDDEN, "The design of the database is hidden. Samrel cannot run with this database."},
    {MSG_SAMREL_NO_DATABASE, "Error: You must select a database to run Samrel on."},
    {MSG_SAMREL_PATH_NOT_SENDABLE,
     "Samrel cannot pass the path '%s' to the hook: it holds a comma or is too long. Choose another one."},
    {MSG_SAMREL_RUN_NOT_ENDED,
     "The Samrel run has not ended after %d seconds.\nRetry to go on waiting, Cancel to stop waiting."},
    {MSG_SAMREL_PART_LEFT_OUT, "A part of the Samrel run could not be read and was left out: %s"},
    {0, nullptr},
};

// Registration happens in the constructor, during static initialisation, so nothing has to call
// into this file. The order against statics of other source files is not fixed, so a constructor
// there cannot count on these texts. The table has static storage and stays valid as long as the
// module is loaded.
const CKRVMessageTableRegistrar kEnglish(kSamrelMessages, MESSAGE_LANGUAGE_ENGLISH);
// Sharing one array keeps the ids of both languages in step. A separate table would need the same
// ids, with placeholders that accept the same arguments.
const CKRVMessageTableRegistrar kJapanese(kSamrelMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
