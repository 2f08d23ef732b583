// The source-control library's messages, registered with the framework's tables; the
// Japanese table carries the English texts.
#include "core/messages/FrameworkMessages.h"
#include "nolva/messages/NolvaMessageIds.h"

namespace {

// Each row pairs a message id with its text, and the closing row with id 0 and a null text ends
// the table, so new rows go above it. Callers fill the %s places: MSG_NOLVA_WAS_ADDED with the
// kind "document" becomes "This document was added to the database." Texts that end in a space,
// such as "Not found: ", are prefixes the reports join to another text, so that space must stay.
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
    {MSG_NOLVA_CURRENT_LABEL, "Current"},
    {MSG_NOLVA_CAPTION_BEFORE, "How it looked before"},
    {MSG_NOLVA_CAPTION_AFTER, "How it looked after it was Checked in"},
    {MSG_NOLVA_NO_PREVIOUS, "No previous version to compare with"},
    {MSG_NOLVA_WAS_DELETED, "This element was deleted from the database."},
    {MSG_NOLVA_WAS_ADDED, "This %s was added to the database."},
    {MSG_NOLVA_KIND_DOCUMENT, "document"},
    {MSG_NOLVA_KIND_ELEMENT, "design element"},
    {MSG_NOLVA_FINDING_CHANGES, "Finding changes....."},
    {MSG_NOLVA_FIRST_IN_VERSION,
     "NOTE: This %s  was first checked in during a Make Version.\nThere are a few reasons why this may happen:\n  - "
     "Nolva! was not active for this database at the time it was created.\n  - The Nolva! hook was not running."},
    {MSG_NOLVA_DOCUMENT_EXISTED,
     "\n  - Since this is a document, it may have already existed when you first started to watch documents."},
    {MSG_NOLVA_CHANGE_DATABASE, "Database: %s"},
    {MSG_NOLVA_CREATING_CHANGES, "Creating Change List..."},
    {MSG_NOLVA_UNKNOWN_FLAGS, "Unknown flags specified"},
    {MSG_NOLVA_LABEL_NOT_FOUND, "The label specified was not found."},
    {MSG_NOLVA_LABELS_SAME, "The labels must be different."},
    {MSG_NOLVA_MAKE_VERSION_REPLACED,
     "NOLVAMakeVersion has been replaced with a function called NOLVAMakeVersionImp.  Please see the documetation "
     "and upgrade your code accordingly."},
    {0, nullptr},
};

// Constructing this object registers the table. Objects in one source file are initialized in the
// order they are defined, so the table has to stay above both registrars.
const CKRVMessageTableRegistrar kEnglish(kNolvaMessages, MESSAGE_LANGUAGE_ENGLISH);
// Both registrars take the same array, so a row added above reaches both languages.
const CKRVMessageTableRegistrar kJapanese(kNolvaMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
