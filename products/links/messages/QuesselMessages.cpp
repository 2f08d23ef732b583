// The link checker's own messages, registered with the framework's tables; the Japanese
// table carries the English texts. Including the framework's message header registers its
// tables in the module too.
#include "core/messages/FrameworkMessages.h"
#include "records/QuesselMessageIds.h"

namespace {

// Pairs each message id with its English text and hands the same array to the message framework
// once per language, through two objects whose constructors run when the module loads. Texts with
// %s or %d are formats: the arguments must match them in number, order and type. The field type
// text, for instance, takes the field, its type on the design and its type on the document: "The
// type of the field 'Total' is 'Number' on design, but 'Text' on document." Long texts are
// adjacent literals joined without a separator, so a piece that continues ends in its own space.
// New rows go above the closing row of 0 and null.
const MessageTableEntry kQuesselMessages[] = {
    {MSG_QUESSEL_UNPRINTABLE_PARAMETERS,
     "One or more of the parameters in the link contained unprintable characters. Link may be corrupt."},
    {MSG_QUESSEL_UNSUPPORTED_LINK_TYPE, "Quessel encountered an unsupported link type."},
    {MSG_QUESSEL_INVALID_VIEW_UNID, "An invalid view UNID was specified for the document link."},
    {MSG_QUESSEL_EXTERNAL_LINK, "Links that do not point to this database are not allowed."},
    {MSG_QUESSEL_KEYWORD_VALUES_NOT_IN_DESIGN, "Keyword Field contains values that are not present in the design."},
    {MSG_QUESSEL_FIELDS_INCONSISTENT, "Fields inconsistency"},
    {MSG_QUESSEL_NO_TARGET, "Link target is not specified"},
    {MSG_QUESSEL_TARGET_NOT_SPECIFIED, "Error: Link target is not specified."},
    {MSG_QUESSEL_LABEL_URL, "URL"},
    {MSG_QUESSEL_LABEL_NAMED_ELEMENT, "Named Element"},
    {MSG_QUESSEL_LABEL_DOCLINK, "DocLink"},
    {MSG_QUESSEL_LABEL_INDEXED, "NoteLink stored in $Links"},
    {MSG_QUESSEL_LABEL_EMPTY, "Empty link"},
    {MSG_QUESSEL_LABEL_UNKNOWN, "Unknown Type"},
    {MSG_QUESSEL_NO_ERROR, "No error"},
    {MSG_QUESSEL_DATABASE_NOT_FOUND, "Database was not found"},
    {MSG_QUESSEL_VIEW_NOT_FOUND, "View was not found"},
    {MSG_QUESSEL_NOTE_NOT_FOUND, "Document/Note was not found"},
    {MSG_QUESSEL_PARENT_NOT_FOUND, "Parent document was not found"},
    {MSG_QUESSEL_URL_INVALID, "URL is invalid"},
    {MSG_QUESSEL_KEYWORD_VALUES, "Keyword field contains incorrect values"},
    {MSG_QUESSEL_UNSUPPORTED, "Link type is unsupported"},
    {MSG_QUESSEL_WARNING, "Warning"},
    {MSG_QUESSEL_MISSING_DEPENDENCY, "Missing Dependency."},
    {MSG_QUESSEL_FIELD_TYPE_DIFFERENCE, "The type of the field '%s' is '%s' on design, but '%s' on document. "},
    {MSG_QUESSEL_FIELD_MISSING_DEPENDENCY, "Could not find %s: %s in database. ( Missing dependency used by %s)"},
    {MSG_QUESSEL_FIELDS_DO_NOT_MATCH, "Numbers or types of the field on the document don't match with the design."},
    {MSG_QUESSEL_TYPE_AUTHORS, "Authors"},
    {MSG_QUESSEL_TYPE_READERS, "Readers"},
    {MSG_QUESSEL_TYPE_NAMES, "Names"},
    {MSG_QUESSEL_TYPE_TEXT, "Text"},
    {MSG_QUESSEL_TYPE_NUMBER, "Number"},
    {MSG_QUESSEL_TYPE_TIME, "Time"},
    {MSG_QUESSEL_TYPE_RICH_TEXT, "Rich Text"},
    {MSG_QUESSEL_TYPE_FORMULA, "Formula"},
    {MSG_QUESSEL_TYPE_KEYWORDS, "Keywords"},
    {MSG_QUESSEL_TYPE_SECTION, "Controlled Access Section"},
    {MSG_QUESSEL_TYPE_MIME, "Rich Text stored as HTML/MIME"},
    {MSG_QUESSEL_TYPE_TEXT_LIST, "Text (Muti-values)"},
    {MSG_QUESSEL_TYPE_NUMBERS, "Number (Muti-values)"},
    {MSG_QUESSEL_TYPE_READERS_LIST, "Readers (Muti-values)"},
    {MSG_QUESSEL_TYPE_AUTHORS_LIST, "Authors (Muti-values)"},
    {MSG_QUESSEL_TYPE_NAMES_LIST, "Names (Muti-values)"},
    {MSG_QUESSEL_TYPE_TIMES, "Time (Muti-values)"},
    {MSG_QUESSEL_TYPE_UNKNOWN, "Unknown type"},
    {MSG_QUESSEL_TYPE_ERROR, "Error."},
    {MSG_QUESSEL_TYPE_KEYWORDS_LIST, "Keywords (Muti-values)"},
    {MSG_QUESSEL_TYPE_RESPONSE_REFERENCE, "Response Reference List"},
    {MSG_QUESSEL_OTHER, "Other"},
    {MSG_QUESSEL_NOT_EVALUATED, "Could not validate document with form."},
    {MSG_QUESSEL_BAD_NAMED_ELEMENT, "Bad named element reference (%s: %s)."},
    {MSG_QUESSEL_EXPLAIN_DATABASE_NOT_FOUND,
     "The database specified in the document link wasn't found. This means that the replica id is no longer valid "
     "or the server that the database resides on is unavailable."},
    {MSG_QUESSEL_EXPLAIN_VIEW_NOT_FOUND,
     "The view which is specified in document link cannot be found. DocLinks require that a view be specified to "
     "aid Rivov in finding the correct document. In most cases, the document link will still be located, but this "
     "could cause performance issues."},
    {MSG_QUESSEL_EXPLAIN_NOTE_NOT_FOUND,
     "The note could not be found. There was an error with the Document ID that Quessel used to try and open the "
     "document."},
    {MSG_QUESSEL_EXPLAIN_PARENT_NOT_FOUND,
     "The parent document of this document could not be located. This means that the document Quessel was "
     "processing is now an orphan document that may not show up in any view."},
    {MSG_QUESSEL_EXPLAIN_URL_INVALID,
     "There was an error validating a URL Quessel encountered. There are many reasons that this may happen. Check "
     "the URL manually to be sure."},
    {MSG_QUESSEL_EXPLAIN_KEYWORD_VALUES,
     "Values that are currently stored in this keyword field do not line up with the values that would be "
     "presented to the user. One reason this may happen are design changes that cause the keyword values to "
     "change."},
    {MSG_QUESSEL_EXPLAIN_UNSUPPORTED, "This link was of a type that is not yet supported by Quessel."},
    {MSG_QUESSEL_EXPLAIN_WARNING,
     "This message is marked as a warning because, while there are reasons that you should be aware of this, it "
     "may not be a critical problem."},
    {MSG_QUESSEL_EXPLAIN_FIELDS_INCONSISTENT,
     "Fields stored on the document did not line up with fields on the design. There many possible things that "
     "could have happened. Fields may have been deleted from the design because they are no longer needed.This "
     "will leave fields left on the design that may never be used again and are just taking up space. Or the type "
     "of the field may have changed. A text field that is now a number field, for example."},
    {MSG_QUESSEL_EXPLAIN_NO_TARGET,
     "A link was found on the document, but no target was specified. This could be intentional, or possibly "
     "something that was overlooked in the design."},
    {MSG_QUESSEL_EXPLAIN_MISSING_DEPENDENCY,
     "While trying to collect field information from the design of this documents form, a dependent subform or "
     "shared field could not be located. Please verify that the design is up to date."},
    {MSG_QUESSEL_EXPLAIN_NOT_EVALUATED,
     "A user may not be able to open this document because a fields default value or input translation could not "
     "be resolved. Please verify that the formula in the field specified is correct."},
    {MSG_QUESSEL_EXPLAIN_NO_ERROR,
     "There were no errors found with this link. Quessel will only report this if you have selected Report All"},
    {MSG_QUESSEL_CONFLICT, "Replication or Save Conflict"},
    {MSG_QUESSEL_EXPLAIN_CONFLICT,
     "When a document or a design element is modified simultaneously in a database by multiple users, or modified "
     "in different replicas between replication sessions, one of the copies is saved as the main document and the "
     "rest are saved as response documents. These response documents are marked as 'Replication or save "
     "conflicts'.  If you edit and resave the conflict document, it becomes a main document and  no longer "
     "considered as a conflict. However, you usually would want to manually merge these documents with the main "
     "copy."},
    {MSG_QUESSEL_ORPHANED_AGENT_DATA, "Orphaned Agent Data Notes"},
    {MSG_QUESSEL_DOCUMENT_TITLE, "Document: %s"},
    {MSG_QUESSEL_NO_ERRORS, "There were no errors."},
    {MSG_QUESSEL_EXPLAIN_OTHER, "This failure has no further explanation."},
    {MSG_QUESSEL_TEST_LINKS, "Verify DocLinks and URLs"},
    {MSG_QUESSEL_TEST_PARENT, "Verify Parent Document Exists"},
    {MSG_QUESSEL_TEST_FIELDS, "Verify Field Consistency"},
    {MSG_QUESSEL_TEST_KEYWORDS, "Verify Keyword values"},
    {MSG_QUESSEL_TEST_DEFAULTS, "Verify Default Value formulas"},
    {MSG_QUESSEL_CONFLICT_FOUND, "A conflict document has been found."},
    {MSG_QUESSEL_TEST_CONFLICTS, "Verify Replication or Save Conflicts"},
    {MSG_QUESSEL_AGENT_DATA_TITLE, "Orphaned Agent Data Notes"},
    {MSG_QUESSEL_AGENT_DATA_COUNT, "%d orphaned agent data notes found"},
    {MSG_QUESSEL_AGENT_DATA_REMOVE,
     "To remove these orphaned agent data notes, use 'Remove Agent Data' action above."},
    {MSG_QUESSEL_RUN_STOPPED, "The check was stopped before it finished; the report is incomplete."},
    {MSG_QUESSEL_RUN_FAILED, "The check could not finish: %s"},
    {MSG_QUESSEL_SOURCE_NAME_INVALID, "Error: The source database name is invalid."},
    {MSG_QUESSEL_REPORT_NAME_INVALID, "Error: The log database name is invalid."},
    {MSG_QUESSEL_SELECT_REPORT, "Select report database..."},
    {MSG_QUESSEL_ENTER_TITLE, "Please enter a database title."},
    {MSG_QUESSEL_SELECT_VIEW, "Please select a view."},
    {MSG_QUESSEL_SELECT_DATABASE_FIRST, "Quessel: Please select a database first."},
    {MSG_QUESSEL_REPORT_TITLE, "Quessel Report"},
    {MSG_QUESSEL_RUN_BUSY, "Quessel is already checking a database. Try again when that check has ended."},
    {0, nullptr},
};

// Nothing refers to this object by name; constructing it is its whole effect. It stands below the
// table because objects in one source file are initialized in the order they are defined. Being
// local to this file, it also gives other code no symbol to ask for, so a static library holding
// only this file's object could be left out by the linker, and the texts with it.
const CKRVMessageTableRegistrar kEnglish(kQuesselMessages, MESSAGE_LANGUAGE_ENGLISH);
// Takes the very same rows, so an edit to a text changes both languages. Giving Japanese its own
// texts means a second array with the same ids, the same placeholders in the same order, since
// callers pass one set of arguments whatever the language, and its own closing row.
const CKRVMessageTableRegistrar kJapanese(kQuesselMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
