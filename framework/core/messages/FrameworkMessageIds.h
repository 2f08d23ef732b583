// The framework's message ids: every product message framework code names, in one place.
// A framework status is either a platform status (its `STATUS_*` name in rivov/status.h)
// or one of these ids; callers compare them, so the values are fixed.
#pragma once
#include "core/messages/MessageTable.h"

// Ids of the framework message table (texts in FrameworkMessages.inc), in id order.
constexpr KRVSTATUS MSG_LABEL_COMPUTED_SUBFORM = 67585;         // "<Computed Subform>"
constexpr KRVSTATUS MSG_LABEL_EMBEDDED_VIEW = 67587;            // "Embedded View"
constexpr KRVSTATUS MSG_LABEL_EMBEDDED_OUTLINE = 67588;         // "Embedded Outline"
constexpr KRVSTATUS MSG_LABEL_EMBEDDED_DATE_PICKER = 67589;     // "Embedded Date Picker"
constexpr KRVSTATUS MSG_LABEL_EMBEDDED_SCHEDULE = 67590;        // "Embedded Group Schedule"
constexpr KRVSTATUS MSG_LABEL_FOLDER_PANE = 67591;              // "Folder Pane"
constexpr KRVSTATUS MSG_LABEL_EMBEDDED_NAVIGATOR = 67592;       // "Embedded Navigator"
constexpr KRVSTATUS MSG_LABEL_FILE_UPLOAD = 67593;              // "File Upload"
constexpr KRVSTATUS MSG_LABEL_EMBEDDED_APPLET = 67594;          // "Embedded Applet"
constexpr KRVSTATUS MSG_FACE_ROMAN = 67595;                     // "Tms Rmn": standard face 0
constexpr KRVSTATUS MSG_FACE_SWISS = 67596;                     // "Helv": standard face 1
constexpr KRVSTATUS MSG_FACE_TYPEWRITER = 67597;                // "Courier": standard face 4
constexpr KRVSTATUS MSG_LAYOUT_STATIC_TEXT = 67598;             // " ( static text )"
constexpr KRVSTATUS MSG_LAYOUT_EDIT_CONTROL = 67599;            // " ( edit control )"
constexpr KRVSTATUS MSG_LAYOUT_CHECKBOX = 67600;                // " ( checkbox )"
constexpr KRVSTATUS MSG_LAYOUT_RADIO_BUTTONS = 67601;           // " ( radio buttons )"
constexpr KRVSTATUS MSG_LAYOUT_COMBOBOX = 67602;                // " ( combobox )"
constexpr KRVSTATUS MSG_LAYOUT_LISTBOX = 67603;                 // " ( listbox )"
constexpr KRVSTATUS MSG_COMPUTED_TITLE = 67604;                 // "<Computed Title>"
constexpr KRVSTATUS MSG_UNAVAILABLE = 67605;                    // "<Unavailable>"
constexpr KRVSTATUS MSG_NOTE_OPEN_ERROR = 67606;                // "Error: '%s' opening a note in database '%s'."
constexpr KRVSTATUS MSG_DATABASE_OPEN_ERROR = 67607;            // "Error: '%s' opening database '%s'."
constexpr KRVSTATUS MSG_VIEW_ERROR = 67608;                     // "Error: '%s' opening or reading view '%s' in ..."
constexpr KRVSTATUS MSG_NOTE_UPDATE_ERROR = 67609;              // "Error: '%s' updating note '%s' in database '%s'."
constexpr KRVSTATUS MSG_DATABASE_ERROR = 67612;                 // "Error: '%s' in database '%s'."
constexpr KRVSTATUS MSG_NOTE_ERROR = 67613;                     // "Error: '%s' in note '%s', database '%s'."
constexpr KRVSTATUS MSG_SUITE_NAME = 67627;                     // "Korvane Quillet"
constexpr KRVSTATUS MSG_EXTERNAL_DEPENDENCY = 67629;            // "Info: External dependency: '%s' (found in '%s')"
constexpr KRVSTATUS MSG_UNTITLED = 67660;                       // "Untitled"
constexpr KRVSTATUS MSG_SAVE_CONFLICT = 67662;                  // "(**Save Conflict**)"
constexpr KRVSTATUS MSG_FORMULA_RECORD_NOT_FOUND = 67665;       // "Formula record not found"
constexpr KRVSTATUS MSG_BAD_FORMULA_EXPRESSION = 67666;         // "Bad formula expression"
constexpr KRVSTATUS MSG_BAD_FORMULA_EXPRESSION_RECORD = 67667;  // "Bad formula expression record"
constexpr KRVSTATUS MSG_FORMULA_STACK_UNDERFLOW = 67668;        // "Formula stack underflow"
constexpr KRVSTATUS MSG_FORMULA_STACK_OVERFLOW = 67669;         // "Formula stack overflow"
constexpr KRVSTATUS MSG_BAD_FORMULA = 67670;                    // "Bad formula"
constexpr KRVSTATUS MSG_OUT_OF_MEMORY = 67671;                  // "Out of memory"; also a full buffer
constexpr KRVSTATUS MSG_UNSUPPORTED_DATATYPE = 67672;           // "Unsupported datatype"
constexpr KRVSTATUS MSG_ENTRY_NOT_FOUND = 67674;                // "Entry not found": the platform lacks a function
constexpr KRVSTATUS MSG_UNEXPECTED_DATATYPE = 67675;            // "Unexpected datatype"
constexpr KRVSTATUS MSG_RECORD_EXCEEDS_64K = 67680;             // "Record exceeds 64K"
constexpr KRVSTATUS MSG_TABLE_LABEL_TOO_LONG = 67681;           // "Table label longer than its field"
constexpr KRVSTATUS MSG_REMOVE_ITEM = 67687;                    // "The item is to be removed."
constexpr KRVSTATUS MSG_ITEM_UNCHANGED = 67690;                 // "The item is unchanged.": nothing to write back
constexpr KRVSTATUS MSG_LAYOUT_MISMATCH = 67698;                // "Internal Error: Layout begin/end mismatch"
constexpr KRVSTATUS MSG_STRING_NOT_FOUND = 67703;               // "Error: String not found"
constexpr KRVSTATUS MSG_DATABASE_TITLE_TOO_LONG = 67704;         // "Database title you given is too long, please rename the title."
constexpr KRVSTATUS MSG_DUPLICATE_FIELD_NAME = 67710;           // "Two fields have the same name."
constexpr KRVSTATUS MSG_DESIGN_HIDDEN = 67713;                  // "The design is hidden."
constexpr KRVSTATUS MSG_SEARCH_TEXT_NOT_FOUND = 67718;          // "Search text not found"
constexpr KRVSTATUS MSG_UNKNOWN_OBJECT = 67740;                 // "Unknown object!"
constexpr KRVSTATUS MSG_UNKNOWN_PROPERTY = 67871;               // "Unknown property!"
constexpr KRVSTATUS MSG_HOOK_NOT_LOADED = 67930;                // a hook ping nobody answered
constexpr KRVSTATUS MSG_BAD_FUNCTION_ARGUMENTS = 67934;         // "Bad formula function arguments.": one is still open
constexpr KRVSTATUS MSG_DESIGN_KIND_LABEL_FIRST = 67935;        // the label of the first design-element kind
constexpr KRVSTATUS MSG_FONT_BOLD = 68039;                      // ", Bold"
constexpr KRVSTATUS MSG_FONT_ITALIC = 68040;                    // ", Italic"
constexpr KRVSTATUS MSG_FONT_UNDERLINE = 68041;                 // ", Underline"
constexpr KRVSTATUS MSG_FONT_STRIKEOUT = 68042;                 // ", Strike out"
constexpr KRVSTATUS MSG_DEFAULT_SYSTEM_FONT = 68059;            // "Default System Font"
constexpr KRVSTATUS MSG_RECORD_REWRITTEN_CONTINUE = 68061;      // a record's rewrite delivered; the rest follow
constexpr KRVSTATUS MSG_DEFAULT_FONT_FACE = 68077;              // "Helv"
constexpr KRVSTATUS MSG_USER_MAIL_FILE = 68359;                 // "User's Mail File", then address book,
                                                                // subscriptions and bookmarks
constexpr KRVSTATUS MSG_HOOK_UNKNOWN_REQUEST = 68369;           // a hook's reply to a request it does not know
constexpr KRVSTATUS MSG_WEBSITE_ADDRESS = 68374;                // the maker's web address
constexpr KRVSTATUS MSG_SUPPORT_ADDRESS = 68375;                // "mailto:" the support address
constexpr KRVSTATUS MSG_HELP_TOPIC_ADDRESS = 68434;             // help page address: version, topic
constexpr KRVSTATUS MSG_LANGUAGE_FIRST = 68435;                 // "Afrikaans"; one id per listed language code
constexpr KRVSTATUS MSG_LANGUAGE_KONKANI = 68461;               // reached only through the tag "x-KOK"
constexpr KRVSTATUS MSG_REGION_FIRST = 68487;                   // "Algeria"; one id per listed region code
constexpr KRVSTATUS MSG_SOURCE_CONTROL_HOOK_NOT_RUNNING = 68917;  // a run found the source-control hook not loaded
                                                                  // (text registered by the source-control library)
constexpr KRVSTATUS MSG_RESTORE_FONT_DEFAULTS = 69545;           // "Restore font properties back to defaults?"
constexpr KRVSTATUS MSG_MERGE_FAILED = 69570;                   // "Error '%s' merging items."
constexpr KRVSTATUS MSG_HELP_TOPIC_FAILED = 69571;              // "Error '%s' reading topic '%s' in help file '%s'"
constexpr KRVSTATUS MSG_HIDE_IDENTICAL_OBJECTS = 70183;         // "Hide identical objects"
constexpr KRVSTATUS MSG_SMART_FILTER = 70184;                   // "Smart Filter"
constexpr KRVSTATUS MSG_ONE_DOCUMENT_PER_ELEMENT = 71183;        // "One Document Per Design Element"
constexpr KRVSTATUS MSG_USER_DEFINED_FONTS = 71184;             // "User Defined Fonts & Colors"
constexpr KRVSTATUS MSG_HIDE_IDENTICAL_PROPERTIES = 71185;      // "Hide Identical Properties"
constexpr KRVSTATUS MSG_HIDE_PROPERTIES = 71186;                // "Hide Properties"
constexpr KRVSTATUS MSG_CD_RECORD_FILTER = 71187;               // "CD Record Filter"
constexpr KRVSTATUS MSG_NONE_SELECTED = 71188;                  // "None Selected"
constexpr KRVSTATUS MSG_REPORT_DESCRIPTION = 71189;             // "'%s' and '%s'": the two captions
constexpr KRVSTATUS MSG_PROPERTY_TOO_LARGE = 71190;             // " Varix error: Property is too large."
constexpr KRVSTATUS MSG_SELECT_REPORT_DATABASE = 71191;          // "Select Report Database"
constexpr KRVSTATUS MSG_NO_REPORT_DATABASE = 71192;              // "Please enter the name of a database to write the report to."
constexpr KRVSTATUS MSG_BAD_REPORT_DATABASE_PATH = 71193;        // "Unable to construct a valid path to the database. ..."
constexpr KRVSTATUS MSG_CREATE_REPORT_DATABASE = 71194;          // "The database does not exist. Do you want to create it?"
constexpr KRVSTATUS MSG_DATABASE_NOT_CREATED = 71195;            // "Unable to create the database."
constexpr KRVSTATUS MSG_NO_DATABASE_TITLE = 71196;               // "Please enter a database title."
constexpr KRVSTATUS MSG_REPORT_DATABASE_UNREACHABLE = 71197;     // "Unable to access the database at this time."
constexpr KRVSTATUS MSG_REPORT_CREATED_NEW = 71198;              // "The report has been successfully created in %s.\n..."
constexpr KRVSTATUS MSG_REPORT_CREATED = 71199;                  // "The report has been successfully created in %s."
constexpr KRVSTATUS MSG_GENERATING_REPORT = 71202;              // "Generating report.  This may take a while. "
constexpr KRVSTATUS MSG_REPORT_FINISHED = 71204;                // "Finished."
constexpr KRVSTATUS MSG_COMPARE_REPORTS = 71205;                // "Varix Reports"
constexpr KRVSTATUS MSG_REPORT_ITEM_TOO_LARGE = 71226;          // "Report Item too large: ..." (one document each)
constexpr KRVSTATUS MSG_COUNTING_DOCUMENTS = 71227;             // "Counting documents. This may take a while."
constexpr KRVSTATUS MSG_REPORT_SHEET_CAPTION = 71259;           // "Korvane Varix Reporting"
constexpr KRVSTATUS MSG_UNRECOGNIZED_RECORD = 71618;            // "Unrecognized (%d)": a record label without a built-in entry
constexpr KRVSTATUS MSG_FILTER_TYPE_CD_RECORDS = 71741;          // "CD Records", then "Actions", "Navigators", "Items"
constexpr KRVSTATUS MSG_FILTER_TYPE_ACTIONS = 71742;
constexpr KRVSTATUS MSG_FILTER_TYPE_NAVIGATORS = 71743;
constexpr KRVSTATUS MSG_FILTER_TYPE_ITEMS = 71744;
constexpr KRVSTATUS MSG_ITEMS_MERGED = 72053;                   // "Items were successfully merged."
constexpr KRVSTATUS MSG_HIDE_UNIQUE_NOTES = 72054;              // "Hide unique notes."
constexpr KRVSTATUS MSG_NOT_AUTHORIZED = 72086;                 // "You are not authorized to perform that operation"
constexpr KRVSTATUS MSG_NOTHING_MERGED = 72699;                 // an item merge found no open note on the other side
                                                                // (text registered by the compare library)
constexpr KRVSTATUS MSG_SOURCE_CONTROL_NO_DATABASE = 77627;      // "Nolva!: Please select a database first."
                                                                // (text registered by the source-control library)
constexpr KRVSTATUS MSG_ENTER_DATABASE_NAME = 77826;            // "Please enter a database name first."
                                                                // (77826-77828: texts registered by ndbvarix)
constexpr KRVSTATUS MSG_COMPARING_WITH_ITSELF = 77827;          // "You are comparing a database with itself. ..."
constexpr KRVSTATUS MSG_VIEW_NOT_FOUND = 77828;                 // "View %s not found"
constexpr KRVSTATUS MSG_COMPARE_MENU_TEXT = 78337;              // "Varix of &2 Documents": the compare menu entry
                                                                // (text in the menu add-in's own table)
