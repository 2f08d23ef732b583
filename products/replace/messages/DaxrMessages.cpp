// The search-and-replace library's own messages, registered with the framework's tables;
// the Japanese table carries the English texts. Including the framework's message header
// registers its tables in the module too.
#include "core/messages/FrameworkMessages.h"

namespace {

// Pairs numeric message ids with their texts and hands the one array to two registrars, which run
// while the module's static objects are built. Code elsewhere then asks for a text by id, so an id
// must keep its meaning. Texts with %s or %d are filled from variable arguments, which the
// compiler cannot check against this table: a changed placeholder needs the same change at its
// callers. For example, 69163 with the count 3 gives "Total Found on note: 3". Questions spell out
// their buttons, so the wording must agree with the box style used. New entries go before the
// closing null entry.
const MessageTableEntry kDaxrMessages[] = {
    {69120, "The regular expression syntax is incorrect."},
    {69123, "You cannot use 'PNDX_MATCH_WILDCARD' or 'PNDX_MATCH_REGEXP' durring a replace."},
    {69124, "The remainder of this note was skipped and changes were saved."},
    {69125, "The remainder of this note was skipped and NO changes were saved."},
    {69126, "Error: The selection formula was invalid."},
    {69128, "Error: The source database name is invalid."},
    {69129, "Error: The find string is must be less than 1024 characters."},
    {69130, "Error: One or more SEARCH flags are invalid."},
    {69133, "Changes to note were not saved."},
    {69134, "Changes to note abandoned. Restarting at begining of note."},
    {69135, "A syntax error was found in %s."},
    {69136, "There was an error compiling '%s'."},
    {69137, "Pendax: Please select a database first."},
    {69144, "Found %d.  Manually edited."},
    {69145, "Found %d.  Replaced %d."},
    {69148, "Pendax: Are you sure you want to delete the 'find' text?"},
    {69149, "Error: '%s'.\n"
            "Choose OK to return to the editor and correct the error.  "
            "Choose Cancel to revert this text to its original value before returning to the editor."},
    {69150, "Save changes to %s?\n"
            "Choose Yes to save and continue\n"
            "Choose No to discard your changes and continue\n"
            "Choose Cancel to discard your changes and search the note again."},
    {69154, "The log has been copied to the clipboard."},
    {69155, "Unable to copy the log to the clipboard."},
    {69156, "Searching database header"},
    {69157, "Database header"},
    {69158, "Document"},
    {69159, "The note has not been updated because of the following error."},
    {69160, "Error: You are not authorized to perform that operation."},
    {69161, "This will replace every occurrence of the search string without prompting.\n\nDo you want to continue?"},
    {69162, "The changes you have made to the current note will not be made if you cancel now.\n"
            "\n"
            "To keep the changes use Find Next to move to the next note in the database.\n"
            "\n"
            "Do you want to cancel?\n"},
    {69163, "Total Found on note: %d"},
    {69164, "Total Replaced on note: %d"},
    {69168, "%s on %s:%s (%s)"},
    {69169, "Pendax report generated on: %s for database: %s"},
    {69170, "Save changes to current note?\n"
            "Choose Yes to save and continue\n"
            "Choose No to discard your changes and continue\n"
            "Choose Cancel to cancel the 'Skip Note' operation\n"
            "and go back to where you were."},
    {69171, "Replace with: %s"},
    {69172, "Rest of note was skipped."},
    {69173, "Rest of note was skipped. *Changes abandoned*"},
    {69189, "Select Log Database"},
    {69190, "Replace with: <empty>"},
    {69191, "A Syntax Error(s) was found in %s.\n"
            "Save changes anyway?\n"
            "Choose Yes to save and continue\n"
            "Choose No to discard your changes and continue\n"
            "Choose Cancel to discard your changes and search the note again."},
    {69192, "Error(s) occurred during run, please see the log for detail"},
    {69193, "%s was compiled"},
    {69194, "The file specified does not exist. Do you want to create it?"},
    {69195, "The log file was invalid.\n"
            "Press CANCEL to correct it.\n"
            "Press OK to continue without writing log output to a database."},
    {69197, "Pendax cannot compile this note because it contains an unrecognized structure."},
    {69198, "After performing the replace, two fields had the same name."},
    {69199, "Two fields exist with same name.\n"
            "Yes: Revert changes and run through the note again.\n"
            "No: Revert changes and continue to the next note."},
    {69200, "Pendax cannot compile this note because RivovScript in this design note has been hidden."},
    {69201, "Please enter a database title."},
    {69202, "Pendax Report"},
    {69203, "Replace with: **No replace available when searching Java**"},
    {69206, "Access Control List"},
    {69207, "Searching Access Control List"},
    {69210, "Summary"},
    {69211, "Error: The replace string is must be less than 1024 characters."},
    {69213, "%s was not compiled"},
    {69214, "The database specified is not a Pendax report database."},
    {69215, "The item '%s' would pass its size limit of 64 KB with the replacement; the note was not changed."},
    {0, nullptr},
};

// The constructor does the registering, so nothing has to call or name this object. It stands
// below the array because objects in one source file are initialized from top to bottom. The order
// between source files is not fixed, so a static object elsewhere should not look up one of these
// texts in its own constructor. The array has static storage and therefore outlives any use of the
// tables while the module is loaded; a local array would not.
const CKRVMessageTableRegistrar kEnglish(kDaxrMessages, MESSAGE_LANGUAGE_ENGLISH);
// Both languages share one array, so an edit to a text changes both at once. Translating means
// giving this registrar an array of its own, with the same ids and, in each text, the same
// placeholders in the same order, since callers pass the same arguments whatever the language.
const CKRVMessageTableRegistrar kJapanese(kDaxrMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
