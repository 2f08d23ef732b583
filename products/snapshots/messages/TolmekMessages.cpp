// The snapshot browser's messages, registered with the framework's tables; the Japanese
// table carries the English texts. Including the framework's message header registers its
// tables in the module too.
#include "browser/TolmekMessageIds.h"
#include "core/messages/FrameworkMessages.h"

namespace {

// The texts are printf-style formats, so the number, order and types of the placeholders must stay
// in step with the arguments passed for them: the numbered label takes a string, then an int. The
// blank closing "%s by %s " is part of the text; a rollback test cuts the last character off a
// tree label before looking for it in the message box. No count is passed to the registrars, so
// the entry {0, nullptr} marks the end and must stay last.
const MessageTableEntry kTolmekMessages[] = {
    {MSG_TOLMEK_SNAPSHOT_LABEL, "%s by %s "},
    {MSG_TOLMEK_SNAPSHOT_LABEL_NUMBERED, "%s (%d) "},
    {MSG_TOLMEK_CURRENT_DATABASE, "Current database: %s"},
    {MSG_TOLMEK_LOG_OPEN_ERROR, "Error: '%s' opening Tolmek log file."},
    {MSG_TOLMEK_BUFFER_EMPTY, "The undo buffer for this database is empty."},
    {MSG_TOLMEK_NOT_COVERED, "Korvane Tolmek has not been configured to maintain an undo buffer for this database."},
    {MSG_TOLMEK_DELETED, " ( Deleted )"},
    {MSG_TOLMEK_CURRENT_VERSION, "Current Version"},
    {MSG_TOLMEK_HOOK_NOT_RUNNING,
     "The Tolmek hook is not running. Changed design notes are not being kept as snapshots.\n"
     "Reinstall this application, or check your RIVOV.INI file. (See documentation for details.)"},
    {MSG_TOLMEK_DAMAGED_CATEGORY, "Damaged snapshots"},
    {MSG_TOLMEK_DAMAGED_MARK, "( Damaged: %s )"},
    {MSG_TOLMEK_ROLLBACK_DAMAGED,
     "The snapshot of \"%s\" taken %s cannot be rolled back: its item %s is missing or cannot be read."},
    {MSG_TOLMEK_ROLLED_BACK, "\"%s\" was rolled back to its snapshot taken %s."},
    {MSG_TOLMEK_VALUES_NOT_RESTORED, "That snapshot was made before snapshots kept every item: %s came back without "
                                     "their values."},
    {MSG_TOLMEK_ATTACHMENTS_NOT_RESTORED,
     "That snapshot does not hold the contents of the attached files %s: they were left out."},
    {0, nullptr},
};

// Both objects work through their constructors, which run during static initialisation, after the
// table above because it is defined first. They share one array, so an edited text changes for
// both languages.
const CKRVMessageTableRegistrar kEnglish(kTolmekMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar kJapanese(kTolmekMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
