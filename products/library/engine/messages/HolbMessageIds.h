// Ids of the library manager's own messages (texts in messages/HolbMessages.cpp). Ids the
// framework's table holds keep their names in core/messages/FrameworkMessageIds.h; callers
// compare these, so the values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// The copy-history log.
constexpr KRVSTATUS MSG_HOLB_HISTORY_DEFAULT_TITLE = 75023;  // "Stavel Copy History"
constexpr KRVSTATUS MSG_HOLB_HISTORY_CREATE_FAILED = 75025;  // "Unable to create the database"
constexpr KRVSTATUS MSG_HOLB_HISTORY_NOT_SET = 75026;        // "The Database for the Copy History Log hasn't ..."
constexpr KRVSTATUS MSG_HOLB_HISTORY_RECORDED_IN = 75027;    // "The Copy History will be recorded in %s."
constexpr KRVSTATUS MSG_HOLB_HISTORY_ASK_CREATE = 75029;     // "The database does not exist. ..."
constexpr KRVSTATUS MSG_HOLB_HISTORY_COPIED_AT = 75031;      // "%s copied at %s"
constexpr KRVSTATUS MSG_HOLB_HISTORY_GROUP_CREATED = 75032;  // "Group Object %s created at %s"
constexpr KRVSTATUS MSG_HOLB_HISTORY_GROUP_EDITED = 75033;   // "Group Object %s edited at %s"
constexpr KRVSTATUS MSG_HOLB_HISTORY_OPEN_FAILED = 75098;    // "The following error was encountered ..."

// Synchronising design from templates; the texts of 67618 and 68367 are the framework's.
constexpr KRVSTATUS MSG_HOLB_SELECT_TARGET = 75038;     // "Please select a target database in database pane"
constexpr KRVSTATUS MSG_HOLB_DONE = 75065;              // "Done."
constexpr KRVSTATUS MSG_HOLB_LIBRARY_NOT_FOUND = 75067; // "%s: Library '%s' cannot be found."
constexpr KRVSTATUS MSG_HOLB_SYNC_STARTING = 75090;     // "Starting Sync..."
constexpr KRVSTATUS MSG_HOLB_NOT_IN_LIBRARY = 67618;    // "%s: not found in library '%s'"
constexpr KRVSTATUS MSG_HOLB_SYNC_FAILED = 68367;       // "Could not sync '%s'."

// The dialogs' captions and refusals.
constexpr KRVSTATUS MSG_HOLB_GROUP_NAME_EMPTY = 75015;       // "Please enter the Group Object name."
constexpr KRVSTATUS MSG_HOLB_SELECT_REPORT_DATABASE = 75022; // "Select Report Database"
constexpr KRVSTATUS MSG_HOLB_PATH_NOT_BUILT = 75024;         // "Unable to construct a valid path to the database. ..."
constexpr KRVSTATUS MSG_HOLB_NO_DATABASE_TITLE = 75028;      // "Please enter a database title."
constexpr KRVSTATUS MSG_HOLB_OPEN_USED_LIBRARIES = 75047;    // "Open Used Libraries"
constexpr KRVSTATUS MSG_HOLB_OPEN_INHERITED = 75048;         // "Open Inherited Databases"

// The clipboard and pasting.
constexpr KRVSTATUS MSG_HOLB_ASK_INHERIT = 75054;          // "After being pasted, would you like '%s' to inherit ..."
constexpr KRVSTATUS MSG_HOLB_ASK_REPLACE_SPECIAL = 75055;  // "Database already contains a %s. ..."
constexpr KRVSTATUS MSG_HOLB_ICON_NOT_COPIED = 75057;      // "You cannot put the icon note on the clipboard."
constexpr KRVSTATUS MSG_HOLB_CANNOT_REPLACE = 75076;       // "%s cannot be replaced."

// Actions of design elements. 75091 and 75092 are statuses without texts of their own.
constexpr KRVSTATUS MSG_HOLB_ACTION_TARGET_INVALID = 75091;  // an action copied onto a node that takes none
constexpr KRVSTATUS MSG_HOLB_NOT_SHARED_ACTION = 75092;      // referrers asked of an action not shared
constexpr KRVSTATUS MSG_HOLB_SHARED_ACTION_MISSING = 75093;  // "Shared action this action is linked to is missing."
constexpr KRVSTATUS MSG_HOLB_ASK_LINK_SHARED = 75095;        // "A shared action with that name already exists. ..."
constexpr KRVSTATUS MSG_HOLB_SHARED_ACTION_LINKED = 75097;   // "This shared action is currently being linked to ..."

// The panes: databases, selections, group objects and copy runs.
constexpr KRVSTATUS MSG_HOLB_SELECT_DATABASE_TO_CLOSE = 75039;  // "You must select a database to close."
constexpr KRVSTATUS MSG_HOLB_ADDED_DATABASE = 75044;            // "Added database '%s'."
constexpr KRVSTATUS MSG_HOLB_SELECTING_DEPENDENCIES = 75009;    // "Selecting dependencies..."
constexpr KRVSTATUS MSG_HOLB_SELECTING_REFERENCES = 75094;      // "Selecting References..."
constexpr KRVSTATUS MSG_HOLB_MEMBERS_NOT_FOUND = 75021;         // "Following element(s) cannot be found ..."
constexpr KRVSTATUS MSG_HOLB_CANNOT_INCLUDE = 75030;            // "Cannot include %s in the group object."
constexpr KRVSTATUS MSG_HOLB_GROUP_NOT_SAVED = 67705;           // "Group Object wasn't saved." (the framework's text)
constexpr KRVSTATUS MSG_HOLB_COPYING = 75011;                   // "Copying elements..."
constexpr KRVSTATUS MSG_HOLB_COPY_TO = 75040;                   // "Copy To: '%s'"

// The panes: the Library pane's search, moving databases between panes, deleting.
constexpr KRVSTATUS MSG_HOLB_FINISHED_SEARCHING = 75013;  // "Finished Searching"
constexpr KRVSTATUS MSG_HOLB_FOUND_IN = 75014;            // "Found in '%s'"
constexpr KRVSTATUS MSG_HOLB_ALREADY_OPEN = 75036;        // "Database '%s' is already open."
constexpr KRVSTATUS MSG_HOLB_DELETE_ALL = 75063;          // "Delete all selected elements?"
constexpr KRVSTATUS MSG_HOLB_DELETE_ONE = 75064;          // "Delete selected element permanently from the database?"

// The main window: opening databases and libraries.
constexpr KRVSTATUS MSG_HOLB_SELECT_LIBRARY = 75012;          // "Select a Library"
constexpr KRVSTATUS MSG_HOLB_SELECT_DATABASE = 75035;         // "Select a Database"
constexpr KRVSTATUS MSG_HOLB_LIBRARY_ALREADY_OPEN = 75061;    // "A library with this name is already open."
constexpr KRVSTATUS MSG_HOLB_OPENING_USED_LIBRARIES = 75066;  // "Opening used libraries..."
constexpr KRVSTATUS MSG_HOLB_SEARCHING = 75073;               // "Searching %s"
constexpr KRVSTATUS MSG_HOLB_NO_INHERITING = 75043;           // "There are no databases that inherit from ..."
constexpr KRVSTATUS MSG_HOLB_INHERITING_OPEN = 75045;         // "'%s' was found. This database is already open."
constexpr KRVSTATUS MSG_HOLB_OPENING_INHERITED = 75046;       // "Opening inherited databases..."
constexpr KRVSTATUS MSG_HOLB_SELECT_TEMPLATE = 75049;         // "Please select a template file"
constexpr KRVSTATUS MSG_HOLB_OPENING_INHERITING = 75050;      // "Opening databases that inherit from the template ..."
constexpr KRVSTATUS MSG_HOLB_TAKES_A_WHILE = 75051;           // "This may take a while. Would you like to continue?"

// The main window: scanning, the design-refresh prohibition and comparing.
constexpr KRVSTATUS MSG_HOLB_CANNOT_COMPARE = 75010;        // "Unable to compare the elements."
constexpr KRVSTATUS MSG_HOLB_SCAN_FOUND = 75068;            // "The scan found %d missing project element(s). ..."
constexpr KRVSTATUS MSG_HOLB_SCAN_ASK_COPY = 75069;         // "%d element(s) missing from the database have ..."
constexpr KRVSTATUS MSG_HOLB_SCANNING = 75070;              // "Scanning dependencies..."
constexpr KRVSTATUS MSG_HOLB_ASK_PROHIBIT_ALL = 75077;      // "Set 'No refresh' flag for all design elements in '%s'?"
constexpr KRVSTATUS MSG_HOLB_ASK_ALLOW_ALL = 75078;         // "Remove 'No refresh' flag for all design elements ..."
constexpr KRVSTATUS MSG_HOLB_UPDATING_ALL = 75079;          // "Updating 'No refresh' flag for all design elements ..."
constexpr KRVSTATUS MSG_HOLB_UPDATING_SELECTED = 75080;     // "Updating 'No refresh' flag of selected elements..."

// Group objects made and edited from the main window.
constexpr KRVSTATUS MSG_HOLB_GROUP_CREATED = 75016;         // "The Group Object '%s' has been created."
constexpr KRVSTATUS MSG_HOLB_SELECT_MEMBERS = 75017;        // "Please select design elements to be included ..."
constexpr KRVSTATUS MSG_HOLB_SELECT_ONE_GROUP = 75019;      // "You must select one group object in the database ..."
constexpr KRVSTATUS MSG_HOLB_ASK_DROP_MISSING = 75020;      // "Following elements cannot be found in the database. ..."
constexpr KRVSTATUS MSG_HOLB_GROUP_IN_GROUP = 75041;        // "A Group Object cannot be included in the Group Object."
constexpr KRVSTATUS MSG_HOLB_GROUP_MANY_DATABASES = 75042;  // "Design elements from more than one database ..."
constexpr KRVSTATUS MSG_HOLB_IDENTIFY_DEPENDENCIES = 75081; // "Identify Dependencies"
