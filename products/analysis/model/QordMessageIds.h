// Message ids of the design analysis that its code names; the texts are in
// messages/QordMessages.cpp (English and Japanese tables).
#pragma once
#include "core/messages/MessageTable.h"

// The analysis tree: grouping headings and its own failure.
constexpr KRVSTATUS MSG_QORD_UNDEFINED = 74258;          // "Undefined": a keyword field without a source
constexpr KRVSTATUS MSG_QORD_UNKNOWN = 74259;            // "Unknown": a document code without a display name
constexpr KRVSTATUS MSG_QORD_DELETED_ITEMS = 74298;      // "Deleted Items"
constexpr KRVSTATUS MSG_QORD_DELETED_FROM = 74390;       // "Deleted From: " (trailing blank kept)
constexpr KRVSTATUS MSG_QORD_NODE_NOT_FOUND = 74448;     // "Internal error: Node not found"

// Replication directions of the database document's history lines.
constexpr KRVSTATUS MSG_QORD_NEVER_RECEIVED = 74391;     // "(Never Received)"
constexpr KRVSTATUS MSG_QORD_RECEIVE = 74392;            // "(Receive)"
constexpr KRVSTATUS MSG_QORD_SEND = 74393;               // "(Send)"

// The platform's standard faces 0 to 4 (74490 "Default Serif" to 74494 "Default Monospace").
constexpr KRVSTATUS MSG_QORD_STANDARD_FACE_FIRST = 74490;

// The first display name of the element-type codes (74513 "Action Bar" to 74567 "XPage Element").
constexpr KRVSTATUS MSG_QORD_FIRST_ELEMENT_TYPE = 74513;

// The run: refusals, progress titles, headings and its own statuses.
constexpr KRVSTATUS MSG_QORD_PROFILE_DOCUMENTS = 74422;  // "Profile Documents"
constexpr KRVSTATUS MSG_QORD_PROFILE_NAME = 74426;       // "Form-%s, User-%s"
constexpr KRVSTATUS MSG_QORD_ACL_INFO = 74435;           // "ACL Info"
constexpr KRVSTATUS MSG_QORD_SCAN_FINISHED = 74447;      // "Internal error: Scan finished"
constexpr KRVSTATUS MSG_QORD_NO_DELETE_ACCESS = 74452;   // "Existing analysis cannot be updated, ..."
constexpr KRVSTATUS MSG_QORD_DEEP_ENTRIES = 74453;       // "Warning: analysis documents nested deeper than %d ..."
constexpr KRVSTATUS MSG_QORD_DATABASE_PROPERTIES = 74469;  // "Database Properties"
constexpr KRVSTATUS MSG_QORD_COUNTING = 74471;           // "Counting Design Notes..."
constexpr KRVSTATUS MSG_QORD_SCANNING = 74472;           // "Scanning Analysis..."
constexpr KRVSTATUS MSG_QORD_UPDATING = 74473;           // "Updating Analysis..."
constexpr KRVSTATUS MSG_QORD_DELETING_OLD = 74474;       // "Deleting Old Notes..."
constexpr KRVSTATUS MSG_QORD_NOT_ANALYSIS_DB = 74501;    // "The database chosen for the analysis is not ..."
// Damage met on the way: a note passed over, the run that went on without it, a value read
// only in part.
constexpr KRVSTATUS MSG_QORD_DAMAGED_NOTE = 74976;       // "Note %s of database '%s' is damaged ..."
constexpr KRVSTATUS MSG_QORD_RUN_INCOMPLETE = 74977;     // "The run is incomplete: damaged notes ..."
constexpr KRVSTATUS MSG_QORD_VALUE_CUT = 74978;          // "Item '%s' of '%s' (note %s of database '%s') ..."

// The profile documents' heading of their fields.
constexpr KRVSTATUS MSG_QORD_PROFILE_FIELDS = 74720;     // "Profile Fields"

// Access-control lists: the flag texts of an entry's line (74721 "Person," to 74733
// "Replicate or copy documents", in the entry-flag table's order) and the level texts
// (74734 "No Access" to 74740 "Manager", by level).
constexpr KRVSTATUS MSG_QORD_ACL_PERSON = 74721;
constexpr KRVSTATUS MSG_QORD_ACL_SERVER = 74722;
constexpr KRVSTATUS MSG_QORD_ACL_GROUP = 74723;
constexpr KRVSTATUS MSG_QORD_ACL_ADMIN_SERVER = 74724;
constexpr KRVSTATUS MSG_QORD_ACL_AUTHOR_NO_CREATE = 74725;
constexpr KRVSTATUS MSG_QORD_ACL_NO_DELETE = 74726;
constexpr KRVSTATUS MSG_QORD_ACL_PR_AGENTS = 74727;
constexpr KRVSTATUS MSG_QORD_ACL_PR_FOLDERS = 74728;
constexpr KRVSTATUS MSG_QORD_ACL_FOLDERS = 74729;
constexpr KRVSTATUS MSG_QORD_ACL_SCRIPT = 74730;
constexpr KRVSTATUS MSG_QORD_ACL_PUBLIC_READER = 74731;
constexpr KRVSTATUS MSG_QORD_ACL_PUBLIC_WRITER = 74732;
constexpr KRVSTATUS MSG_QORD_ACL_REPLICATE = 74733;
constexpr KRVSTATUS MSG_QORD_ACL_LEVEL_FIRST = 74734;

// Headings of an element's script chunks and Java classes.
constexpr KRVSTATUS MSG_QORD_CHUNK_FUNCTIONS = 74429;     // "Functions"
constexpr KRVSTATUS MSG_QORD_CHUNK_SUBS = 74430;          // "Subs"
constexpr KRVSTATUS MSG_QORD_CHUNK_CLASSES = 74432;       // "Classes"
constexpr KRVSTATUS MSG_QORD_JAVA_CLASSES = 74437;        // "Classes"
constexpr KRVSTATUS MSG_QORD_CHUNK_PROPERTY_GET = 74587;  // "Property Get"
constexpr KRVSTATUS MSG_QORD_CHUNK_PROPERTY_SET = 74588;  // "Property Set"

// What the link and image writers show for a computed or missing image resource.
constexpr KRVSTATUS MSG_QORD_COMPUTED = 74295;          // "<Computed>"
constexpr KRVSTATUS MSG_QORD_NOT_FOUND_SUFFIX = 74414;  // " (Not found)" (leading blank kept)

// Replication formulas: the stand-ins of "-", the heading of the server entries and the
// text of their links.
constexpr KRVSTATUS MSG_QORD_ANY_SERVER = 74503;          // "-Any Server-"
constexpr KRVSTATUS MSG_QORD_ANY_USER = 74504;            // "-Any User-"
constexpr KRVSTATUS MSG_QORD_REPLICATION_FORMULA = 74507; // "Replication Formula"
constexpr KRVSTATUS MSG_QORD_REPLICATES_WITH = 74508;     // "When %s replicates with %s"

// Labels of outline entries stored without one, and of an entry whose label is a formula.
constexpr KRVSTATUS MSG_QORD_COMPUTED_TITLE = 74289;         // "Computed title"
constexpr KRVSTATUS MSG_QORD_OTHER_PRIVATE_VIEWS = 74290;    // "Other Private Views"
constexpr KRVSTATUS MSG_QORD_OTHER_VIEWS = 74291;            // "Other Views"
constexpr KRVSTATUS MSG_QORD_OTHER_PRIVATE_FOLDERS = 74292;  // "Other Private Folders"
constexpr KRVSTATUS MSG_QORD_OTHER_FOLDERS = 74293;          // "Other Folders"
constexpr KRVSTATUS MSG_QORD_OUTLINE_ENTRY = 74294;          // "Outline entry"

// The heading of an element's action bar and actions.
constexpr KRVSTATUS MSG_QORD_ACTIONS = 74263;  // "Actions"

// Tables of a form body: their heading, display names and the heading of their cells.
constexpr KRVSTATUS MSG_QORD_TABLES = 74440;       // "Tables"
constexpr KRVSTATUS MSG_QORD_TABLE = 74442;        // "%d. Table"
constexpr KRVSTATUS MSG_QORD_TABLE_CELL = 74443;   // "%d. TableCell"
constexpr KRVSTATUS MSG_QORD_TABLE_CELLS = 74975;  // "Table Cells"

// Display names of the links of a form body.
constexpr KRVSTATUS MSG_QORD_LINK = 74284;           // "%d. Link"
constexpr KRVSTATUS MSG_QORD_DOC_LINK = 74305;       // "%d. DocLink"
constexpr KRVSTATUS MSG_QORD_RESOURCE_LINK = 74306;  // "%d. Resource Link ( %s%s )"
constexpr KRVSTATUS MSG_QORD_URL_LINK = 74307;       // "%d. URL Link ( %s%s )"

// Display name of the Java applets of a form body.
constexpr KRVSTATUS MSG_QORD_APPLET = 74288;  // "%d. Applet"

// Display names of the buttons of a form body.
constexpr KRVSTATUS MSG_QORD_BUTTON_LABELLED = 74304;  // "%d. Button ( %s%s )"
constexpr KRVSTATUS MSG_QORD_BUTTON = 74281;           // "%d. Button"

// Views: the columns' heading and display names, the script headings.
constexpr KRVSTATUS MSG_QORD_COLUMNS = 74264;          // "Columns"
constexpr KRVSTATUS MSG_QORD_COLUMN_LABELLED = 74308;  // "%d. Column ( %s%s )"
constexpr KRVSTATUS MSG_QORD_COLUMN = 74282;           // "%d. Column"
constexpr KRVSTATUS MSG_QORD_SCRIPT_GLOBALS = 74438;   // "Script Globals"
constexpr KRVSTATUS MSG_QORD_SCRIPT = 74439;           // "Script"

// Display names and headings of the other parts of a form body; the code parts' names
// (long form "%d. Formula ( %s%s ) " from 74299, short form "%d. Formula" from 74276, in the
// order formula, empty, script, simple action, JavaScript) and the resource links'.
constexpr KRVSTATUS MSG_QORD_SECTION = 74900;          // "%d. Section"
constexpr KRVSTATUS MSG_QORD_LAYERS = 74901;           // "Layers"
constexpr KRVSTATUS MSG_QORD_LAYER = 74902;            // "%d. Layer"
constexpr KRVSTATUS MSG_QORD_LAYOUT_REGION = 74903;    // "%d. Layout region"
constexpr KRVSTATUS MSG_QORD_CODE_LABELLED_FIRST = 74299;
constexpr KRVSTATUS MSG_QORD_CODE_FIRST = 74276;
constexpr KRVSTATUS MSG_QORD_RESOURCE_LABELLED = 74570;  // "%d. Resource ( %s%s )"
constexpr KRVSTATUS MSG_QORD_RESOURCE = 74572;           // "%d. Resource"
constexpr KRVSTATUS MSG_QORD_HOTSPOTS = 74268;           // "Hotspots"
constexpr KRVSTATUS MSG_QORD_ICON = 74275;               // "Icon"

// The audit's evaluation of rules.
constexpr KRVSTATUS MSG_QORD_BAD_EXPRESSION = 74510;     // "The regular expression syntax is incorrect."
constexpr KRVSTATUS MSG_QORD_FILTER_EMPTY = 74511;       // "Filter formula is empty."

// The audit run: its refusals, progress title and the texts of its documents.
constexpr KRVSTATUS MSG_QORD_ALL_PASSED = 74427;         // "All elements passed for filter class '%s'."
constexpr KRVSTATUS MSG_QORD_ANALYSIS_CORRUPT = 74446;   // "This existing analysis database is corrupt. ..."
constexpr KRVSTATUS MSG_QORD_TEMPLATE_MISSING = 74450;   // "The orimex template could not be found"
constexpr KRVSTATUS MSG_QORD_NOT_REPORT_DATABASE = 74586;  // "The AUDIT output database is not a valid report ..."
constexpr KRVSTATUS MSG_QORD_AUDITING = 74489;           // "Auditing Analysis..."
constexpr KRVSTATUS MSG_QORD_FILTER_ERROR = 74512;       // "Filter Error: %s"
constexpr KRVSTATUS MSG_QORD_DATABASE = 74773;           // "Database": the parent of a top document

// Display names of the body-part writers that carry their own label after the number.
constexpr KRVSTATUS MSG_QORD_PART_NUMBER = 74950;        // "%d. "
constexpr KRVSTATUS MSG_QORD_UNTITLED_FRAME = 74951;     // "Untitled Frame"
constexpr KRVSTATUS MSG_QORD_HOTSPOT = 74952;            // "Hotspot"
// Display names of embedded elements and pop-ups (the labelled forms take the label cut
// and its suffix; the pop-up's keeps its missing bracket).
constexpr KRVSTATUS MSG_QORD_EMBEDDED_VIEW = 74953;      // "%d. View"
constexpr KRVSTATUS MSG_QORD_DATE_PICKER = 74954;        // "%d. Date Picker"
constexpr KRVSTATUS MSG_QORD_EDITOR_NAMED = 74955;       // "%d. Editor ( %s%s )"
constexpr KRVSTATUS MSG_QORD_POPUP_NAMED = 74956;        // "%d. Popup ( %s%s"
constexpr KRVSTATUS MSG_QORD_POPUP = 74957;              // "%d. Popup"
constexpr KRVSTATUS MSG_QORD_EDITOR = 74958;             // "%d. Editor"
constexpr KRVSTATUS MSG_QORD_OUTLINE_NAMED = 74970;      // "%d. Outline ( %s%s )"
constexpr KRVSTATUS MSG_QORD_OUTLINE = 74971;            // "%d. Outline"
constexpr KRVSTATUS MSG_QORD_SCHEDULER = 74972;          // "%d. Scheduler"
// Images of a form body, and a layout region's graphic button.
constexpr KRVSTATUS MSG_QORD_IMAGE = 74283;              // "%d Image"
constexpr KRVSTATUS MSG_QORD_GRAPHIC_BUTTON = 74568;     // "%d. Graphic Button"
// The headings of the body parts made by the part makers.
constexpr KRVSTATUS MSG_QORD_IMAGES = 74266;             // "Images"
constexpr KRVSTATUS MSG_QORD_BUTTONS = 74269;            // "Buttons"
constexpr KRVSTATUS MSG_QORD_EMBEDDED_ELEMENTS = 74270;  // "Embedded Elements"
constexpr KRVSTATUS MSG_QORD_COMPUTED_SUBFORMS = 74272;  // "Computed Subforms"
constexpr KRVSTATUS MSG_QORD_SECTIONS = 74273;           // "Sections"
constexpr KRVSTATUS MSG_QORD_POPUP_HOTSPOTS = 74480;     // "Hotspots"
constexpr KRVSTATUS MSG_QORD_OTHER_RESOURCES = 74571;    // "Other Resources"
// Labels that follow "%d. " in the other numbered names.
constexpr KRVSTATUS MSG_QORD_NAVIGATOR = 74417;          // "Navigator"
constexpr KRVSTATUS MSG_QORD_IM_CONTACT_LIST = 74584;    // "IM Contact List"
// The action bar's display name, which is also its element-type name.
constexpr KRVSTATUS MSG_QORD_ACTION_BAR = 74513;         // "Action Bar"

// The form body's walk: the headings it makes itself and the names of its embedded objects
// ("fbdyObjectsEmbed").
constexpr KRVSTATUS MSG_QORD_TEXT = 74265;                 // "Text": the static-text collection
constexpr KRVSTATUS MSG_QORD_BODY_EMBEDDED = 74479;        // "Embedded Elements": an applet's heading
constexpr KRVSTATUS MSG_QORD_GROUP_SCHEDULE = 74415;       // "Group Schedule Control"
constexpr KRVSTATUS MSG_QORD_FOLDER_PANE = 74416;          // "Folder Pane"
constexpr KRVSTATUS MSG_QORD_CALENDAR = 74418;             // "Calendar"
constexpr KRVSTATUS MSG_QORD_FILE_UPLOAD = 74419;          // "File Upload"
constexpr KRVSTATUS MSG_QORD_COMPUTED_VIEW = 74505;        // "Embedded View (Computed)"
constexpr KRVSTATUS MSG_QORD_COMPUTED_NAVIGATOR = 74506;   // "Embedded Navigator (Computed)"
constexpr KRVSTATUS MSG_QORD_EMBEDDED_EDITOR = 74960;      // "Editor"
