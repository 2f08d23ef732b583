// The library manager's own messages, registered with the framework's tables; the
// Japanese table carries the English texts. Including the framework's message header
// registers its tables in the module too.
#include "core/messages/FrameworkMessages.h"

namespace {

// Each row pairs a message number with its text, in ascending order with gaps; the row {0,
// nullptr} closes the table, so new rows go above it. The placeholders are a contract with the
// code that fills them in: 75068 takes two numbers, the missing elements first and those found in
// libraries second, while 75054 takes the element and then the library. In 75020 the question
// follows %s directly, so the inserted list must bring its own final line break. Adjacent literals
// join into one text, so a split row needs its spaces inside the quotes.
const MessageTableEntry kHolbMessages[] = {
    {75009, "Selecting dependencies..."},
    {75010, "Unable to compare the elements."},
    {75011, "Copying elements..."},
    {75012, "Select a Library"},
    {75013, "Finished Searching"},
    {75014, "Found in '%s'"},
    {75015, "Please enter the Group Object name."},
    {75016, "The Group Object '%s' has been created."},
    {75017, "Please select design elements to be included in the group object"},
    {75019, "You must select one group object in the database view to be edited."},
    {75020,
     "Following elements cannot be found in the database.\n%sWould you like to remove them from the group "
     "object?"},
    {75021, "Following element(s) cannot be found in the database.\r\n%s"},
    {75022, "Select Report Database"},
    {75023, "Stavel Copy History"},
    {75024, "Unable to construct a valid path to the database.\nCheck that the server & path entries are correct."},
    {75025, "Unable to create the database"},
    {75026,
     "The Database for the Copy History Log hasn't been specified.\r\nTo create or select the log database, "
     "go to \"Set Copy History Log\" under Tools menu."},
    {75027, "The Copy History will be recorded in %s."},
    {75028, "Please enter a database title."},
    {75029, "The database does not exist. Do you want to create it?"},
    {75030, "Cannot include %s in the group object."},
    {75031, "%s copied at %s"},
    {75032, "Group Object %s created at %s"},
    {75033, "Group Object %s edited at %s"},
    {75035, "Select a Database"},
    {75036, "Database '%s' is already open."},
    {75038, "Please select a target database in database pane"},
    {75039, "You must select a database to close."},
    {75040, "Copy To: '%s'"},
    {75041, "A Group Object cannot be included in the Group Object."},
    {75042, "Design elements from more than one database cannot be included in the Group Object."},
    {75043, "There are no databases that inherit from the template '%s' on '%s'."},
    {75044, "Added database '%s'."},
    {75045, "'%s' was found. This database is already open."},
    {75046, "Opening inherited databases..."},
    {75047, "Open Used Libraries"},
    {75048, "Open Inherited Databases"},
    {75049, "Please select a template file"},
    {75050, "Opening databases that inherit from the template '%s':"},
    {75051, "This may take a while. Would you like to continue?"},
    {75054, "After being pasted, would you like '%s' to inherit its design from library '%s'?"},
    {75055, "Database already contains a %s. Would you like to replace the existing document?"},
    {75057, "You cannot put the icon note on the clipboard."},
    {75061, "A library with this name is already open."},
    {75063, "Delete all selected elements?"},
    {75064, "Delete selected element permanently from the database?"},
    {75065, "Done."},
    {75066, "Opening used libraries..."},
    {75067, "%s: Library '%s' cannot be found."},
    {75068, "The scan found %d missing project element(s). %d of these were found in libraries."},
    {75069,
     "%d element(s) missing from the database have been found in the libraries view. (See log for details.)"
     "\n\n Do you want to copy them to the database?"},
    {75070, "Scanning dependencies..."},
    {75073, "Searching %s"},
    {75076, "%s cannot be replaced."},
    {75077, "Set 'No refresh' flag for all design elements in '%s'?"},
    {75078, "Remove 'No refresh' flag for all design elements in '%s'?"},
    {75079, "Updating 'No refresh' flag for all design elements of '%s'..."},
    {75080, "Updating 'No refresh' flag of selected elements..."},
    {75081, "Identify Dependencies"},
    {75090, "Starting Sync..."},
    {75093, "Shared action this action is linked to is missing."},
    {75094, "Selecting References..."},
    {75095, "A shared action with that name already exists. Do you want to link to that one instead?"},
    {75097,
     "This shared action is currently being linked to by other actions. Unlink those actions before removing "
     "this action."},
    {75098,
     "The following error was encountered while opening the copy history database: '%s'.\r\nPlease check "
     "the database and reopen Stavel."},
    {0, nullptr},
};

// Constructing this object is what registers the table, during the module's static initialisation,
// so no start-up call is needed. It looks unused because nothing refers to it by name, yet without
// it the English texts would not be registered. The table stands above it so that it is
// initialised first, and has static storage. The driver flows compare some of these texts word for
// word, such as 75029, 75038 and the title 75023, so a new wording has to be made there too.
const CKRVMessageTableRegistrar kEnglish(kHolbMessages, MESSAGE_LANGUAGE_ENGLISH);
// Both registrars receive the same array, so an edited row changes in both languages at once:
// 75065 is "Done." in either. A translation would need an array of its own, with the same numbers,
// the same placeholders in the same order, and its own closing row.
const CKRVMessageTableRegistrar kJapanese(kHolbMessages, MESSAGE_LANGUAGE_JAPANESE);

}  // namespace
