// The embedded element, placeholder and outline records' lines: fixed parts copied raw
// with their stated lengths, then the texts, formulas, typed values, nested records and
// toolbar blocks after them.
#include "compare/records/EmbeddedOutlineRecordNodes.h"

#include <algorithm>

#include "core/messages/MessageText.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"
#include "rivov/types.h"

namespace {

// Texts of this family's labels and values, registered by this library (from 80500;
// nothing stored depends on them).
enum : KRVSTATUS {
  // Ids count up from 80500, so MSG_NAME is 80501 and a new name put in the middle shifts every
  // later one. Labels used below but not listed here, such as MSG_RECORD_FLAGS and
  // MSG_RECORD_SPARE, are declared elsewhere and must not be added again. A new id also needs its
  // row in kEmbeddedMessages, or it has no text in this table.
  MSG_UNKNOWN = 80500, MSG_NAME, MSG_TARGET_FRAME, MSG_WIDTH, MSG_HEIGHT, MSG_FONT_ID, MSG_VERSION, MSG_TYPE,
  MSG_STYLE, MSG_DATA_LENGTH, MSG_LENGTH, MSG_FORMULA, MSG_IMAGE, MSG_TEXT, MSG_BUTTON, MSG_HAS_NAME,
  MSG_HAS_TARGET_FRAME, MSG_DISPLAY_HORIZONTAL, MSG_ALIGN_CENTER, MSG_ALIGN_RIGHT, MSG_SELECTION_COLOR,
  MSG_TOP_LEFT, MSG_TOP_CENTER, MSG_TOP_RIGHT, MSG_MIDDLE_LEFT, MSG_MIDDLE_CENTER, MSG_MIDDLE_RIGHT,
  MSG_BOTTOM_LEFT, MSG_BOTTOM_CENTER, MSG_BOTTOM_RIGHT, MSG_HAS_IMAGE_LABEL, MSG_TILE_IMAGE_FLAG,
  MSG_USE_APPLET_IN_BROWSER, MSG_TYPE_TITLE, MSG_SHOW_TWISTIES_FLAG, MSG_TITLE_FIXED, MSG_TOP_LEVEL_FIXED,
  MSG_SUB_LEVEL_FIXED, MSG_TREE_STYLE, MSG_ALL_THE_SAME, MSG_BACKGROUND_ALL_SAME, MSG_EXPAND_DATA, MSG_EXPAND_ALL,
  MSG_EXPAND_FIRST, MSG_EXPAND_SAVED, MSG_EXPAND_NONE, MSG_HAS_ROOT_NAME, MSG_RTL_ORDER, MSG_HAS_TWISTY_IMAGE,
  MSG_SHOW_FOLDER_UNREAD, MSG_OS_STYLE_TWISTY, MSG_UNUSED, MSG_ALILGNMENT, MSG_SPACE_BETWEEN_ENTRIES,
  MSG_LABEL_LENGTH, MSG_TITLE_VERTICAL_OFFSET, MSG_TITLE_HORIZONTAL_OFFSET, MSG_TITLE_HEIGHT,
  MSG_TOP_VERTICAL_OFFSET, MSG_TOP_HORIZONTAL_OFFSET, MSG_TOP_HEIGHT, MSG_SUB_VERTICAL_OFFSET,
  MSG_SUB_HORIZONTAL_OFFSET, MSG_SUB_HEIGHT, MSG_NAME_LENGTH, MSG_TARGET_FRAME_LENGTH, MSG_SELECT_FONT_0,
  MSG_SELECT_FONT_1, MSG_SELECT_FONT_2, MSG_MOUSE_FONT_0, MSG_MOUSE_FONT_1, MSG_MOUSE_FONT_2,
  MSG_FONT_VERTICAL_OFFSET, MSG_FONT_HORIZONTAL_OFFSET, MSG_ALIGN_0, MSG_ALIGN_1, MSG_ALIGN_2,
  MSG_CONTROL_BACKGROUND_COLOR, MSG_BACKGROUND_COLORS, MSG_TITLE_BACKGROUND, MSG_MAIN_LEVEL_BACKGROUND,
  MSG_SUB_LEVEL_BACKGROUND, MSG_NORMAL, MSG_SELECTED, MSG_MOUSE_OVER, MSG_SELECTED_FONT_COLOR_0,
  MSG_SELECTED_FONT_COLOR_1, MSG_SELECTED_FONT_COLOR_2, MSG_REPEAT, MSG_BACKGROUND_ALIGN_0, MSG_BACKGROUND_ALIGN_1,
  MSG_BACKGROUND_ALIGN_2, MSG_BACKGROUND_ALIGN_3, MSG_BACKGROUND_VERTICAL_OFFSETS,
  MSG_BACKGROUND_HORIZONTAL_OFFSETS, MSG_BACKGROUND_IMAGES, MSG_NORMAL_FONT_COLOR_0, MSG_NORMAL_FONT_COLOR_1,
  MSG_NORMAL_FONT_COLOR_2, MSG_MOUSE_FONT_COLOR_0, MSG_MOUSE_FONT_COLOR_1, MSG_MOUSE_FONT_COLOR_2, MSG_ROOT_LENGTH,
  MSG_TOP_LEVEL_PIXEL_HEIGHT, MSG_COLUMN_WIDTH, MSG_ROOT_ENTRY, MSG_CONTROL_BACKGROUND_IMAGE,
  MSG_TITLE_BACKGROUND_IMAGE, MSG_TOP_BACKGROUND_IMAGE, MSG_SUB_BACKGROUND_IMAGE, MSG_LEGNTH, MSG_CONTENT_LOCAL,
  MSG_HIDE_FROM_46, MSG_CONTENT_PRIVATE, MSG_HIDE_FROM_WEB, MSG_HIDE_WHEN_TRUE, MSG_COLLAPSED, MSG_HAS_CHILDREN,
  MSG_NO_SELECTION_FOCUS, MSG_NO_IMAGE, MSG_READY_ONLY, MSG_ID, MSG_INDENT, MSG_CONTENT_TYPE, MSG_EMPTY, MSG_URL,
  MSG_NOTELINK, MSG_NAMED_ELEMENT, MSG_NOTEID_LINK, MSG_ACTION, MSG_ARCHIVE, MSG_TOOLBAR, MSG_NETSCAPE_BOOKMARKS,
  MSG_EXPLORER_BOOKMARKS, MSG_OTHER_FOLDERS, MSG_OTHER_VIEWS, MSG_ELEMENT_TYPE, MSG_DOCUMENT, MSG_VIEW, MSG_FORM,
  MSG_NAVIGATOR, MSG_DATABASE, MSG_FRAMESET, MSG_PAGE, MSG_ICON, MSG_HELP_ABOUT, MSG_HELP_USING, MSG_SERVER,
  MSG_APPLET, MSG_AGENT, MSG_FILE, MSG_FILE_ATTACHMENT, MSG_OLE_EMBEDDING, MSG_SHARED_IMAGE, MSG_FOLDER,
  MSG_PORTFOLIO, MSG_OUTLINE, MSG_EXTRA_LENGTH, MSG_LABEL, MSG_SOURCE, MSG_HIDE_WHEN, MSG_ALIAS, MSG_TOOLBAR_HEADER,
  MSG_TOOLBAR_ITEM, MSG_SEPERATOR, MSG_ACCELLERATOR, MSG_POPUP_TEXT, MSG_TRANSPARENT, MSG_APPLET_IN_BROWSE,
  MSG_APPLET_IF_SPECIFIED, MSG_USE_WEBLINES, MSG_SELECTION_TRACKS_MOUSE, MSG_HIDE_HEADERS, MSG_SHOW_AS_WEB_LINK,
  MSG_SHOW_ACTION_BAR, MSG_SHOW_SELECTION_MARGIN, MSG_CURRENT_THREAD, MSG_WEB_SELECTION_MARGIN,
  MSG_SUMMARIZE_CALENDAR, MSG_HAS_NAME_LOWER, MSG_RECENT_FIRST, MSG_SPARE_FONT_ID, MSG_WEB_LINES,
  MSG_RESTRICT_FORMULA, MSG_VERSION_1, MSG_MAX_CHARS, MSG_MAX_LINES, MSG_PERCENTAGE, MSG_USE_COLORS, MSG_NO_INIT,
  MSG_NO_REFRESH, MSG_ALLOW_FILTERING, MSG_NO_LEGEND, MSG_INTERVAL_INDICATOR, MSG_SHOW_TWISTIES, MSG_EDIT_IN_PLACE,
  MSG_ATTENDEE_WIDTH_DEFINED, MSG_ATTENDEE_WIDTH_FIXED, MSG_HIDE_TOP, MSG_SHOW_MIDDLE, MSG_SHOW_BOTTOM,
  MSG_TOP_FIXED, MSG_MIDDLE_FIXED, MSG_BOTTOM_FIXED, MSG_GRID_LINES, MSG_RTL_READING, MSG_NO_LAUNCH,
  MSG_SHOW_CHECKBOXES, MSG_BUSY_COLOR, MSG_FREE_COLOR, MSG_NO_DATA_COLOR, MSG_RESTRICTED_COLOR, MSG_GRIDLINE_COLOR,
  MSG_SPARE_WORD_UPPER, MSG_SPARE_DWORD_UPPER, MSG_TARGET_FRAME_LOWER, MSG_START_ITEM, MSG_DURATION_ITEM,
  MSG_PEOPLE_ITEM, MSG_MAX_TOP, MSG_MAX_MIDDLE, MSG_MAX_BOTTOM, MSG_PEOPLE_TITLE_FORMULA, MSG_ROOM_TITLE_FORMULA,
  MSG_RESOURCE_TITLE_FORMULA, MSG_BACKGROUND_DEFINED, MSG_HEADER_BG, MSG_HEADER_FONT, MSG_SCHEDULE_BACKGROUND,
  MSG_ATTENDEE_HEADER_BG, MSG_ATTENDEE_HEADER_FONT, MSG_ATTENDEE_BACKGROUND, MSG_ATTENDEE_MOUSE_BG,
  MSG_ATTENDEE_SELECTED_BG, MSG_ATTENDEE_FONT, MSG_ATTENDEE_MOUSE_FONT, MSG_ATTENDEE_SELECTED_FONT,
  MSG_UNAVAILABLE_COLOR, MSG_SUGGESTION_BACKGROUND, MSG_SUGGESTION_MOUSE_BG, MSG_SUGGESTION_SELECTED_BG,
  MSG_OPTIONAL_PEOPLE, MSG_REQUIRED_ROOMS, MSG_OPTIONAL_ROOMS, MSG_REQUIRED_RESOURCES, MSG_OPTIONAL_RESOURCES,
  MSG_INTERVAL_START, MSG_INTERVAL_END, MSG_SCHEDULE_NAME, MSG_TOP_TITLE, MSG_MIDDLE_TITLE, MSG_BOTTOM_TITLE,
  MSG_INTERVAL_CHANGE, MSG_SCHEDULE_DETAILS, MSG_DETAIL_FORM, MSG_SUGGESTIONS, MSG_HAS_BACKGROUND_COLOR,
  MSG_HEADER_BACKGROUND_COLOR, MSG_HIDE_ACTION_BAR, MSG_CONTACT_BACKGROUND, MSG_CONTACT_TEXT, MSG_FIT_TO_WINDOW,
  MSG_DRAW_BACKGROUND, MSG_USE_PERCENTAGE, MSG_SCROLL_BARS, MSG_CONTENTS_ONLY, MSG_FIT_WINDOW_HEIGHT,
  MSG_TILE_IMAGE, MSG_NO_EXPAND_SELECTIONS, MSG_EXPAND_CURRENT, MSG_FIT_CONTENTS_WIDTH, MSG_FIXED_WIDTH,
  MSG_FIXED_HEIGHT, MSG_FIT_CONTENTS, MSG_PROPORTIONAL_WIDTH, MSG_PROPORTIONAL_BOTH, MSG_THIN_SCROLLBARS,
  MSG_SPACE_BETWEEN, MSG_TEXT_ALIGNMENT, MSG_ALIGN_LEFT, MSG_SPACE_WORD, MSG_SUB_FONT_0, MSG_SUB_FONT_1,
  MSG_DATA_LENGTH_LOWER, MSG_BACKGROUND_COLOR, MSG_RGB_COLOR, MSG_SPARE_WORD, MSG_ENTRY_COUNT, MSG_RECORD_LENGTH,
};
// Pairs each id with its text and ends with the null row. Some texts differ only in letter case,
// such as "Target Frame" and "Target frame" or "Data Length" and "Data length", so those ids are
// not interchangeable: swapping one for the other changes the printed line.
const MessageTableEntry kEmbeddedMessages[] = {
    {MSG_UNKNOWN, "Unknown"},
    {MSG_NAME, "Name"},
    {MSG_TARGET_FRAME, "Target Frame"},
    {MSG_WIDTH, "Width"},
    {MSG_HEIGHT, "Height"},
    {MSG_FONT_ID, "Font ID"},
    {MSG_VERSION, "Version"},
    {MSG_TYPE, "Type"},
    {MSG_STYLE, "Style"},
    {MSG_DATA_LENGTH, "Data Length"},
    {MSG_LENGTH, "Length"},
    {MSG_FORMULA, "Formula"},
    {MSG_IMAGE, "Image"},
    {MSG_TEXT, "Text"},
    {MSG_BUTTON, "Button"},
    {MSG_HAS_NAME, "Has Name"},
    {MSG_HAS_TARGET_FRAME, "Has Target Frame"},
    {MSG_DISPLAY_HORIZONTAL, "Display horizontal"},
    {MSG_ALIGN_CENTER, "Align center"},
    {MSG_ALIGN_RIGHT, "Align right"},
    {MSG_SELECTION_COLOR, "Selection Color"},
    {MSG_TOP_LEFT, "Top Left"},
    {MSG_TOP_CENTER, "Top Center"},
    {MSG_TOP_RIGHT, "Top Right"},
    {MSG_MIDDLE_LEFT, "Middle Left"},
    {MSG_MIDDLE_CENTER, "Middle Center"},
    {MSG_MIDDLE_RIGHT, "Middle Right"},
    {MSG_BOTTOM_LEFT, "Bottom Left"},
    {MSG_BOTTOM_CENTER, "Bottom Center"},
    {MSG_BOTTOM_RIGHT, "Bottom Right"},
    {MSG_HAS_IMAGE_LABEL, "Has image label"},
    {MSG_TILE_IMAGE_FLAG, "Tile Image"},
    {MSG_USE_APPLET_IN_BROWSER, "Use applet in browser"},
    {MSG_TYPE_TITLE, "Type Title"},
    {MSG_SHOW_TWISTIES_FLAG, "Show Twisties"},
    {MSG_TITLE_FIXED, "Title is fixed"},
    {MSG_TOP_LEVEL_FIXED, "Top level is fixed"},
    {MSG_SUB_LEVEL_FIXED, "Sub-level is fixed"},
    {MSG_TREE_STYLE, "Tree Style"},
    {MSG_ALL_THE_SAME, "All the same"},
    {MSG_BACKGROUND_ALL_SAME, "Background is all the same"},
    {MSG_EXPAND_DATA, "Expand Data"},
    {MSG_EXPAND_ALL, "Expand All"},
    {MSG_EXPAND_FIRST, "Expand First"},
    {MSG_EXPAND_SAVED, "Expand Saved"},
    {MSG_EXPAND_NONE, "Expand None"},
    {MSG_HAS_ROOT_NAME, "Has root name"},
    {MSG_RTL_ORDER, "Right to left reading order"},
    {MSG_HAS_TWISTY_IMAGE, "Has twisty image"},
    {MSG_SHOW_FOLDER_UNREAD, "Show Folder unread info"},
    {MSG_OS_STYLE_TWISTY, "OS Style Twisty"},
    {MSG_UNUSED, "Unused"},
    {MSG_ALILGNMENT, "Alilgnment"},
    {MSG_SPACE_BETWEEN_ENTRIES, "Space between entries"},
    {MSG_LABEL_LENGTH, "Label Length"},
    {MSG_TITLE_VERTICAL_OFFSET, "Title Vertical Offset"},
    {MSG_TITLE_HORIZONTAL_OFFSET, "Title Horizontal Offset"},
    {MSG_TITLE_HEIGHT, "Title Height"},
    {MSG_TOP_VERTICAL_OFFSET, "Top Level Vertical Offset"},
    {MSG_TOP_HORIZONTAL_OFFSET, "Top Level Horizontal Offset"},
    {MSG_TOP_HEIGHT, "Top Level Height"},
    {MSG_SUB_VERTICAL_OFFSET, "Sub Level Vertical Offset"},
    {MSG_SUB_HORIZONTAL_OFFSET, "Sub Level Horizontal Offset"},
    {MSG_SUB_HEIGHT, "Sub Level Height"},
    {MSG_NAME_LENGTH, "Name Length"},
    {MSG_TARGET_FRAME_LENGTH, "Target Frame Length"},
    {MSG_SELECT_FONT_0, "Select FontID[0]"},
    {MSG_SELECT_FONT_1, "Select FontID[1]"},
    {MSG_SELECT_FONT_2, "Select FontID[2]"},
    {MSG_MOUSE_FONT_0, "Mouse FontID[0]"},
    {MSG_MOUSE_FONT_1, "Mouse FontID[1]"},
    {MSG_MOUSE_FONT_2, "Mouse FontID[2]"},
    {MSG_FONT_VERTICAL_OFFSET, "Font Vertical Offset"},
    {MSG_FONT_HORIZONTAL_OFFSET, "Font Horizontal Offset"},
    {MSG_ALIGN_0, "Align[0]"},
    {MSG_ALIGN_1, "Align[1]"},
    {MSG_ALIGN_2, "Align[2]"},
    {MSG_CONTROL_BACKGROUND_COLOR, "Control background color"},
    {MSG_BACKGROUND_COLORS, "Background colors"},
    {MSG_TITLE_BACKGROUND, "Title Background"},
    {MSG_MAIN_LEVEL_BACKGROUND, "Main Level Background"},
    {MSG_SUB_LEVEL_BACKGROUND, "Sub Level Background"},
    {MSG_NORMAL, "Normal"},
    {MSG_SELECTED, "Selected"},
    {MSG_MOUSE_OVER, "Mouse over"},
    {MSG_SELECTED_FONT_COLOR_0, "Selected Font Color [0]"},
    {MSG_SELECTED_FONT_COLOR_1, "Selected Font Color [1]"},
    {MSG_SELECTED_FONT_COLOR_2, "Selected Font Color [2]"},
    {MSG_REPEAT, "Repeat"},
    {MSG_BACKGROUND_ALIGN_0, "Background Align [0]"},
    {MSG_BACKGROUND_ALIGN_1, "Background Align [1]"},
    {MSG_BACKGROUND_ALIGN_2, "Background Align [2]"},
    {MSG_BACKGROUND_ALIGN_3, "Background Align [3]"},
    {MSG_BACKGROUND_VERTICAL_OFFSETS, "Background Vertical Offsets"},
    {MSG_BACKGROUND_HORIZONTAL_OFFSETS, "Background Horizontal Offsets"},
    {MSG_BACKGROUND_IMAGES, "Background Images"},
    {MSG_NORMAL_FONT_COLOR_0, "Normal font color [0]"},
    {MSG_NORMAL_FONT_COLOR_1, "Normal font color [1]"},
    {MSG_NORMAL_FONT_COLOR_2, "Normal font color [2]"},
    {MSG_MOUSE_FONT_COLOR_0, "Mouse font color [0]"},
    {MSG_MOUSE_FONT_COLOR_1, "Mouse font color [1]"},
    {MSG_MOUSE_FONT_COLOR_2, "Mouse font color [2]"},
    {MSG_ROOT_LENGTH, "Root Length"},
    {MSG_TOP_LEVEL_PIXEL_HEIGHT, "Top level pixel height"},
    {MSG_COLUMN_WIDTH, "Column Width"},
    {MSG_ROOT_ENTRY, "Root Entry"},
    {MSG_CONTROL_BACKGROUND_IMAGE, "Control Background Image"},
    {MSG_TITLE_BACKGROUND_IMAGE, "Title Backgouund Image"},
    {MSG_TOP_BACKGROUND_IMAGE, "Top Level Background Image"},
    {MSG_SUB_BACKGROUND_IMAGE, "Sub Level Background Image"},
    {MSG_LEGNTH, "Legnth"},
    {MSG_CONTENT_LOCAL, "Content is Local"},
    {MSG_HIDE_FROM_46, "Hide from 4.6 and higher"},
    {MSG_CONTENT_PRIVATE, "Content is Private"},
    {MSG_HIDE_FROM_WEB, "Hide from Web Browsers"},
    {MSG_HIDE_WHEN_TRUE, "Hide when formula is true"},
    {MSG_COLLAPSED, "Collapsed"},
    {MSG_HAS_CHILDREN, "Has Children"},
    {MSG_NO_SELECTION_FOCUS, "Does not keep selection focus"},
    {MSG_NO_IMAGE, "Do not display an image"},
    {MSG_READY_ONLY, "Ready only"},
    {MSG_ID, "ID"},
    {MSG_INDENT, "Indent"},
    {MSG_CONTENT_TYPE, "Content Type"},
    {MSG_EMPTY, "Empty"},
    {MSG_URL, "URL"},
    {MSG_NOTELINK, "Notelink"},
    {MSG_NAMED_ELEMENT, "Named element"},
    {MSG_NOTEID_LINK, "NoteID link"},
    {MSG_ACTION, "Action"},
    {MSG_ARCHIVE, "Archive"},
    {MSG_TOOLBAR, "Toolbar"},
    {MSG_NETSCAPE_BOOKMARKS, "Netcape Bookmarks"},
    {MSG_EXPLORER_BOOKMARKS, "Internet Explorer Bookmarks"},
    {MSG_OTHER_FOLDERS, "Other Folders"},
    {MSG_OTHER_VIEWS, "Other Views"},
    {MSG_ELEMENT_TYPE, "Element Type"},
    {MSG_DOCUMENT, "Document"},
    {MSG_VIEW, "View"},
    {MSG_FORM, "Form"},
    {MSG_NAVIGATOR, "Navigator"},
    {MSG_DATABASE, "Database"},
    {MSG_FRAMESET, "Frameset"},
    {MSG_PAGE, "Page"},
    {MSG_ICON, "Icon"},
    {MSG_HELP_ABOUT, "Help about"},
    {MSG_HELP_USING, "Help using"},
    {MSG_SERVER, "Server"},
    {MSG_APPLET, "Applet"},
    {MSG_AGENT, "Agent"},
    {MSG_FILE, "File"},
    {MSG_FILE_ATTACHMENT, "File attachment"},
    {MSG_OLE_EMBEDDING, "OLE embedding"},
    {MSG_SHARED_IMAGE, "Shared image"},
    {MSG_FOLDER, "Folder"},
    {MSG_PORTFOLIO, "Portfolio"},
    {MSG_OUTLINE, "Outline"},
    {MSG_EXTRA_LENGTH, "Extra Length"},
    {MSG_LABEL, "Label"},
    {MSG_SOURCE, "Source"},
    {MSG_HIDE_WHEN, "Hide-when"},
    {MSG_ALIAS, "Alias"},
    {MSG_TOOLBAR_HEADER, "Toolbar Header"},
    {MSG_TOOLBAR_ITEM, "Toolbar Item"},
    {MSG_SEPERATOR, "Seperator"},
    {MSG_ACCELLERATOR, "Accellerator"},
    {MSG_POPUP_TEXT, "Popup Text"},
    {MSG_TRANSPARENT, "Transparent"},
    {MSG_APPLET_IN_BROWSE, "Use applet in browse"},
    {MSG_APPLET_IF_SPECIFIED, "Use applet if specified in view"},
    {MSG_USE_WEBLINES, "Use weblines"},
    {MSG_SELECTION_TRACKS_MOUSE, "Selection tracks mouse movement"},
    {MSG_HIDE_HEADERS, "Hide the view headers"},
    {MSG_SHOW_AS_WEB_LINK, "Show as web link"},
    {MSG_SHOW_ACTION_BAR, "Show action bar"},
    {MSG_SHOW_SELECTION_MARGIN, "Show Selection margin"},
    {MSG_CURRENT_THREAD, "Show only current thread"},
    {MSG_WEB_SELECTION_MARGIN, "On web, use selection margin stuff set here"},
    {MSG_SUMMARIZE_CALENDAR, "Summarize calendar entries"},
    {MSG_HAS_NAME_LOWER, "Has name"},
    {MSG_RECENT_FIRST, "Show recent first"},
    {MSG_SPARE_FONT_ID, "Spare font ID"},
    {MSG_WEB_LINES, "Web lines"},
    {MSG_RESTRICT_FORMULA, "Restrict formula"},
    {MSG_VERSION_1, "1"},
    {MSG_MAX_CHARS, "Max chars"},
    {MSG_MAX_LINES, "Max lines"},
    {MSG_PERCENTAGE, "Percentage"},
    {MSG_USE_COLORS, "Use colors"},
    {MSG_NO_INIT, "Don't init from items"},
    {MSG_NO_REFRESH, "Don't refresh from items"},
    {MSG_ALLOW_FILTERING, "Allow filtering"},
    {MSG_NO_LEGEND, "Don't show color legend"},
    {MSG_INTERVAL_INDICATOR, "Show inderval indicator"},
    {MSG_SHOW_TWISTIES, "Show twisties"},
    {MSG_EDIT_IN_PLACE, "Allow edit in place"},
    {MSG_ATTENDEE_WIDTH_DEFINED, "Attendee width defined"},
    {MSG_ATTENDEE_WIDTH_FIXED, "Attendee width fixed"},
    {MSG_HIDE_TOP, "Hide top"},
    {MSG_SHOW_MIDDLE, "Show middle"},
    {MSG_SHOW_BOTTOM, "Show bottom"},
    {MSG_TOP_FIXED, "Top fixed height"},
    {MSG_MIDDLE_FIXED, "Middle fixed height"},
    {MSG_BOTTOM_FIXED, "Bottom fixed height"},
    {MSG_GRID_LINES, "Has grid lines"},
    {MSG_RTL_READING, "RTL Reading order"},
    {MSG_NO_LAUNCH, "No launch"},
    {MSG_SHOW_CHECKBOXES, "Show checkboxes"},
    {MSG_BUSY_COLOR, "Busy time color"},
    {MSG_FREE_COLOR, "Free time color"},
    {MSG_NO_DATA_COLOR, "No data color"},
    {MSG_RESTRICTED_COLOR, "Data restricted color"},
    {MSG_GRIDLINE_COLOR, "Gridline color"},
    {MSG_SPARE_WORD_UPPER, "Spare WORD"},
    {MSG_SPARE_DWORD_UPPER, "Spare DWORD"},
    {MSG_TARGET_FRAME_LOWER, "Target frame"},
    {MSG_START_ITEM, "Start datetime item"},
    {MSG_DURATION_ITEM, "Duration item"},
    {MSG_PEOPLE_ITEM, "Requested people item"},
    {MSG_MAX_TOP, "Max top"},
    {MSG_MAX_MIDDLE, "Max middle"},
    {MSG_MAX_BOTTOM, "Max bottom"},
    {MSG_PEOPLE_TITLE_FORMULA, "Has People Title Formula"},
    {MSG_ROOM_TITLE_FORMULA, "Has Room Title Formula"},
    {MSG_RESOURCE_TITLE_FORMULA, "Has Resource Title Formula"},
    {MSG_BACKGROUND_DEFINED, "Background Colors are defined"},
    {MSG_HEADER_BG, "Schedule Header BG Color"},
    {MSG_HEADER_FONT, "Schedule Header Font Color"},
    {MSG_SCHEDULE_BACKGROUND, "Schedule Background Color"},
    {MSG_ATTENDEE_HEADER_BG, "Attendee Name Header BG Color"},
    {MSG_ATTENDEE_HEADER_FONT, "Attendee Name Header Font Color"},
    {MSG_ATTENDEE_BACKGROUND, "Attendee Name Background Color"},
    {MSG_ATTENDEE_MOUSE_BG, "Attendee Name Mouse-Over BG Color"},
    {MSG_ATTENDEE_SELECTED_BG, "Attendee Name Selected BG Color"},
    {MSG_ATTENDEE_FONT, "Attendee Name Font Color"},
    {MSG_ATTENDEE_MOUSE_FONT, "Attendee Name Mouse-Over Font Color"},
    {MSG_ATTENDEE_SELECTED_FONT, "Attendee Name Selected Font Color"},
    {MSG_UNAVAILABLE_COLOR, "Unavailable Color"},
    {MSG_SUGGESTION_BACKGROUND, "Suggestion Background Color"},
    {MSG_SUGGESTION_MOUSE_BG, "Suggestion Mouse-Over BG Color"},
    {MSG_SUGGESTION_SELECTED_BG, "Suggestion Selected BG Color"},
    {MSG_OPTIONAL_PEOPLE, "Optional People"},
    {MSG_REQUIRED_ROOMS, "Required Rooms"},
    {MSG_OPTIONAL_ROOMS, "Optional Rooms"},
    {MSG_REQUIRED_RESOURCES, "Required Resources"},
    {MSG_OPTIONAL_RESOURCES, "Optional Resources"},
    {MSG_INTERVAL_START, "Interval Start Time"},
    {MSG_INTERVAL_END, "Interval End Time"},
    {MSG_SCHEDULE_NAME, "Schedule Name"},
    {MSG_TOP_TITLE, "Top Title"},
    {MSG_MIDDLE_TITLE, "Middle Title"},
    {MSG_BOTTOM_TITLE, "Bottom Title"},
    {MSG_INTERVAL_CHANGE, "Interval Change Event"},
    {MSG_SCHEDULE_DETAILS, "Schedule Details"},
    {MSG_DETAIL_FORM, "Detail Display Form"},
    {MSG_SUGGESTIONS, "Suggestions Available"},
    {MSG_HAS_BACKGROUND_COLOR, "Has Background Color"},
    {MSG_HEADER_BACKGROUND_COLOR, "Header Background Color"},
    {MSG_HIDE_ACTION_BAR, "Hide Action Bar"},
    {MSG_CONTACT_BACKGROUND, "Background Color"},
    {MSG_CONTACT_TEXT, "Text Color"},
    {MSG_FIT_TO_WINDOW, "Fit to window"},
    {MSG_DRAW_BACKGROUND, "Draw background"},
    {MSG_USE_PERCENTAGE, "Use percentage"},
    {MSG_SCROLL_BARS, "Scroll bars"},
    {MSG_CONTENTS_ONLY, "Contents only"},
    {MSG_FIT_WINDOW_HEIGHT, "Fit to window height"},
    {MSG_TILE_IMAGE, "Tile image"},
    {MSG_NO_EXPAND_SELECTIONS, "Don't expand selections"},
    {MSG_EXPAND_CURRENT, "Expand current"},
    {MSG_FIT_CONTENTS_WIDTH, "Fit contents width"},
    {MSG_FIXED_WIDTH, "Fixed width"},
    {MSG_FIXED_HEIGHT, "Fixed height"},
    {MSG_FIT_CONTENTS, "Fit contents"},
    {MSG_PROPORTIONAL_WIDTH, "Proportional Width"},
    {MSG_PROPORTIONAL_BOTH, "Proportional Both"},
    {MSG_THIN_SCROLLBARS, "Thin scrollbars"},
    {MSG_SPACE_BETWEEN, "Space between"},
    {MSG_TEXT_ALIGNMENT, "Text alignment"},
    {MSG_ALIGN_LEFT, "Align left"},
    {MSG_SPACE_WORD, "Space word"},
    {MSG_SUB_FONT_0, "Sub fontid[0]"},
    {MSG_SUB_FONT_1, "Sub fontid[1]"},
    {MSG_DATA_LENGTH_LOWER, "Data length"},
    {MSG_BACKGROUND_COLOR, "Background color"},
    {MSG_RGB_COLOR, "RGB color"},
    {MSG_SPARE_WORD, "Spare word"},
    {MSG_ENTRY_COUNT, "# of Entries"},
    {MSG_RECORD_LENGTH, "Record Length"},
    {0, nullptr}};
// The same table is registered for both languages, so these labels read the same whichever of the
// two is in use.
const CKRVMessageTableRegistrar g_embeddedEnglish(kEmbeddedMessages, MESSAGE_LANGUAGE_ENGLISH);
const CKRVMessageTableRegistrar g_embeddedJapanese(kEmbeddedMessages, MESSAGE_LANGUAGE_JAPANESE);

// Short names for the layouts and header calls below. W goes with the records whose listed fields
// start at offset 4 or later, behind the word header; NONE goes with the outline entry and the
// outline header, whose own fields start at offset 0.
constexpr RecordHeaderForm W = RecordHeaderForm::Word, NONE = RecordHeaderForm::None;

// Nine alignments of the embedded outline.
const NodeEnumEntry kAlignments[] = {
    {0, MSG_TOP_LEFT},    {1, MSG_TOP_CENTER},    {2, MSG_TOP_RIGHT},    {3, MSG_MIDDLE_LEFT}, {4, MSG_MIDDLE_CENTER},
    {5, MSG_MIDDLE_RIGHT}, {6, MSG_BOTTOM_LEFT}, {7, MSG_BOTTOM_CENTER}, {8, MSG_BOTTOM_RIGHT}, {0, 0}};
// Builds the row of a 16-bit alignment choice, so that the eleven-odd digits of each row need not
// be repeated in the outline's tables. Value 0 is a real choice (Top Left) in kAlignments, so its
// end row can be told only by the label 0, not by the value.
RecordField Alignment(KRVSTATUS label, uint16_t offset) { return {label, FieldFormat::Enum16, offset, 0, kAlignments}; }

// ---- Embedded outline ----
const NodeFlagEntry kOutlineFlags[] = {
    {1, 0x1, MSG_DISPLAY_HORIZONTAL},     {1, 0x2, MSG_HAS_IMAGE_LABEL},     {1, 0x4, MSG_TILE_IMAGE_FLAG},
    {1, 0x8, MSG_USE_APPLET_IN_BROWSER},  {1, 0x10, MSG_TYPE_TITLE},         {1, 0x20, MSG_SHOW_TWISTIES_FLAG},
    {1, 0x40, MSG_TITLE_FIXED},           {1, 0x80, MSG_TOP_LEVEL_FIXED},    {1, 0x100, MSG_SUB_LEVEL_FIXED},
    {1, 0x200, MSG_TREE_STYLE},           {1, 0x400, MSG_HAS_NAME},          {1, 0x800, MSG_HAS_TARGET_FRAME},
    {1, 0x1000, MSG_ALL_THE_SAME},        {1, 0x2000, MSG_BACKGROUND_ALL_SAME}, {1, 0x4000, MSG_EXPAND_DATA},
    {1, 0x8000, MSG_EXPAND_ALL},          {1, 0x10000, MSG_EXPAND_FIRST},    {1, 0x20000, MSG_EXPAND_SAVED},
    {1, 0x40000, MSG_EXPAND_NONE},        {1, 0x80000, MSG_HAS_ROOT_NAME},   {1, 0x100000, MSG_RTL_ORDER},
    {1, 0x200000, MSG_HAS_TWISTY_IMAGE},  {1, 0x400000, MSG_SHOW_FOLDER_UNREAD}, {1, 0x800000, MSG_OS_STYLE_TWISTY},
    {0, 0, 0}};
// The offsets fit together: the nine colours from 98 take 9 * 6 = 54 bytes and end at 152, where
// kOutlineTail starts; the four image words from 202 end at 210; the last spare dwords, 254 + 4 *
// 4, end at 270, the length of the fixed part.
enum : uint16_t { OUTLINE_LENGTH = 270, OUTLINE_BACKGROUND_COLORS = 98, OUTLINE_IMAGE_WORDS = 202 };
// The fixed part up to the background colours, bytes 4 to 97. The fourth number of an array row is
// its element count: three dwords at 8 end at 20, where the alignment begins. A new or resized row
// must keep the offsets of the rows after it, since each states its own.
const RecordField kOutlineHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kOutlineFlags},
    {MSG_UNUSED, FieldFormat::DwordArray, 8, 3},
    Alignment(MSG_ALILGNMENT, 20),
    {MSG_SPACE_BETWEEN_ENTRIES, FieldFormat::Word, 22},
    {MSG_LABEL_LENGTH, FieldFormat::Word, 24},
    {MSG_STYLE, FieldFormat::Word, 26},
    {MSG_TITLE_VERTICAL_OFFSET, FieldFormat::Word, 28},
    {MSG_TITLE_HORIZONTAL_OFFSET, FieldFormat::Word, 30},
    {MSG_TITLE_HEIGHT, FieldFormat::Word, 32},
    {MSG_TOP_VERTICAL_OFFSET, FieldFormat::Word, 34},
    {MSG_TOP_HORIZONTAL_OFFSET, FieldFormat::Word, 36},
    {MSG_TOP_HEIGHT, FieldFormat::Word, 38},
    {MSG_SUB_VERTICAL_OFFSET, FieldFormat::Word, 40},
    {MSG_SUB_HORIZONTAL_OFFSET, FieldFormat::Word, 42},
    {MSG_SUB_HEIGHT, FieldFormat::Word, 44},
    {MSG_NAME_LENGTH, FieldFormat::Word, 46},
    {MSG_TARGET_FRAME_LENGTH, FieldFormat::Word, 48},
    {MSG_SELECT_FONT_0, FieldFormat::FontId, 50},
    {MSG_SELECT_FONT_1, FieldFormat::FontId, 54},
    {MSG_SELECT_FONT_2, FieldFormat::FontId, 58},
    {MSG_MOUSE_FONT_0, FieldFormat::FontId, 62},
    {MSG_MOUSE_FONT_1, FieldFormat::FontId, 66},
    {MSG_MOUSE_FONT_2, FieldFormat::FontId, 70},
    {MSG_FONT_VERTICAL_OFFSET, FieldFormat::WordArray, 74, 3},
    {MSG_FONT_HORIZONTAL_OFFSET, FieldFormat::WordArray, 80, 3},
    Alignment(MSG_ALIGN_0, 86),
    Alignment(MSG_ALIGN_1, 88),
    Alignment(MSG_ALIGN_2, 90),
    {MSG_CONTROL_BACKGROUND_COLOR, FieldFormat::ColorGroup, 92},
};
// The fixed part from 152 on, then the three texts. In a text row the offset is 0 and the fourth
// number is where the text's length word lies: the name is as long as the word at 46 says, the
// target frame as the word at 48, the root entry as the word at 246. The texts lie one after
// another behind the fixed part, so these three rows must stay in the order of the bytes.
const RecordField kOutlineTail[] = {
    {MSG_SELECTED_FONT_COLOR_0, FieldFormat::ColorGroup, 152},
    {MSG_SELECTED_FONT_COLOR_1, FieldFormat::ColorGroup, 158},
    {MSG_SELECTED_FONT_COLOR_2, FieldFormat::ColorGroup, 164},
    {MSG_REPEAT, FieldFormat::WordArray, 170, 4},
    Alignment(MSG_BACKGROUND_ALIGN_0, 178),
    Alignment(MSG_BACKGROUND_ALIGN_1, 180),
    Alignment(MSG_BACKGROUND_ALIGN_2, 182),
    Alignment(MSG_BACKGROUND_ALIGN_3, 184),
    {MSG_BACKGROUND_VERTICAL_OFFSETS, FieldFormat::WordArray, 186, 4},
    {MSG_BACKGROUND_HORIZONTAL_OFFSETS, FieldFormat::WordArray, 194, 4},
    {MSG_BACKGROUND_IMAGES, FieldFormat::WordArray, OUTLINE_IMAGE_WORDS, 4},
    {MSG_NORMAL_FONT_COLOR_0, FieldFormat::ColorGroup, 210},
    {MSG_NORMAL_FONT_COLOR_1, FieldFormat::ColorGroup, 216},
    {MSG_NORMAL_FONT_COLOR_2, FieldFormat::ColorGroup, 222},
    {MSG_MOUSE_FONT_COLOR_0, FieldFormat::ColorGroup, 228},
    {MSG_MOUSE_FONT_COLOR_1, FieldFormat::ColorGroup, 234},
    {MSG_MOUSE_FONT_COLOR_2, FieldFormat::ColorGroup, 240},
    {MSG_ROOT_LENGTH, FieldFormat::Word, 246},
    {MSG_TOP_LEVEL_PIXEL_HEIGHT, FieldFormat::Word, 248},
    {MSG_COLUMN_WIDTH, FieldFormat::Word, 250},
    {MSG_RECORD_SPARE, FieldFormat::Word, 252},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, 254, 4},
    {MSG_NAME, FieldFormat::QuotedText, 0, 46},
    {MSG_TARGET_FRAME, FieldFormat::QuotedText, 0, 48},
    {MSG_ROOT_ENTRY, FieldFormat::QuotedText, 0, 246},
};

// Background colours: three levels of three states, six bytes each, from offset 98.
const RecordField kBackgroundStates[] = {
    {MSG_NORMAL, FieldFormat::ColorGroup, 0},
    {MSG_SELECTED, FieldFormat::ColorGroup, 6},
    {MSG_MOUSE_OVER, FieldFormat::ColorGroup, 12},
};
// One group of three colours: the heading it is printed under and where the group starts.
struct BackgroundLevel {
  KRVSTATUS label;
  // Counted from the start of the colour block at 98, not from the start of the record.
  uint16_t offset;
};
// The step of 18 is three states of six bytes each.
const BackgroundLevel kBackgroundLevels[] = {
    {MSG_TITLE_BACKGROUND, 0}, {MSG_MAIN_LEVEL_BACKGROUND, 18}, {MSG_SUB_LEVEL_BACKGROUND, 36}};

// Prints the nine colours as a two-level tree, a heading for the block and one for each level, by
// running the same three-row table at three starting points. The sub level's mouse-over colour,
// for example, is read at 98 + 36 + 12 = 146 and ends at 152. It reads only the fixed part and
// does not touch the texts behind it.
void AddBackgroundColors(CDIFFNodeData& node, RecordFixedPart& part) {
  AddHeading(node, MSG_BACKGROUND_COLORS);
  // Each RaiseDepth here has its LowerDepth below; a missing one would leave all later lines of
  // the record at the wrong indent.
  node.Lines().RaiseDepth();
  for (const BackgroundLevel& level : kBackgroundLevels) {
    AddHeading(node, level.label);
    node.Lines().RaiseDepth();
    // The last argument is added to the offset of each row, which is why kBackgroundStates can
    // start at 0.
    AddRecordFieldsFrom(node, part, kBackgroundStates, OUTLINE_BACKGROUND_COLORS + level.offset);
    node.Lines().LowerDepth();
  }
  node.Lines().LowerDepth();
}

// Up to four nested image records after the texts, one per level whose image word is set,
// each as long as its own length word says; read while the record lasts.
const KRVSTATUS kImageLabels[] = {MSG_CONTROL_BACKGROUND_IMAGE, MSG_TITLE_BACKGROUND_IMAGE, MSG_TOP_BACKGROUND_IMAGE,
                                  MSG_SUB_BACKGROUND_IMAGE};
// Takes the images from the cursor where the last text ended, so it must run after kOutlineTail.
// The labels, the image words and the order of the nested records share one slot number: slot 2 is
// the word at 206 and the top level's image.
void AddBackgroundImages(CDIFFNodeData& node, RecordFixedPart& part) {
  CKRVRecordReader& cursor = part.Cursor();
  // With no bytes left the loop ends quietly, even if later image words are set; only a started
  // but incomplete header, one to three bytes, gives the error line below.
  for (uint16_t slot = 0; slot < 4 && cursor.GetRemaining() > 0; ++slot) {
    // An unset word takes nothing from the cursor, so the next record in the data belongs to the
    // next slot that is set.
    if (part.Word(OUTLINE_IMAGE_WORDS + 2 * slot) == 0) continue;
    // The length word lies at bytes 2 and 3 of the nested record, so the whole word header must be
    // there before it is looked at.
    if (cursor.GetRemaining() < RECORD_WORD_HEADER_SIZE) {
      node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
      return;
    }
    // The length is only peeked at: the cursor still stands on the first byte of the nested record
    // when it is handed over.
    node.AddPropertyEmbeddedRecord(kImageLabels[slot], cursor, ReadLittleWord(cursor.GetCursor() + 2));
    // After a failed read the start of the next image is unknown, so the remaining slots are given
    // up.
    if (cursor.Failed()) return;
  }
}

// Prints the record in the order of its bytes: head fields, colour tree, tail fields with the
// three texts, then the images. The colours sit between two tables because their nested headings
// cannot be written as flat rows.
void AddEmbeddedOutlineLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, OUTLINE_LENGTH);
  // Without a readable header and fixed part there is nothing to take fields from, so no field
  // line follows.
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kOutlineHead);
  AddBackgroundColors(node, part);
  // The images start where the root entry's text ends, so they are looked for only when all rows
  // of the tail were read.
  if (AddRecordFields(node, part, kOutlineTail)) AddBackgroundImages(node, part);
}

// ---- Outline entry ----
// A label, target or hide-when value: a compiled formula when it starts with the formula
// type, else a typed value.
void AddOutlineValue(CDIFFNodeData& node, KRVSTATUS label, CKRVRecordReader& cursor, uint16_t length) {
  // Both the stated length and the bytes left must cover the type word before it is peeked at. A
  // shorter or empty value goes to the typed-value branch, which gets the length as it is.
  if (length >= sizeof(uint16_t) && cursor.GetRemaining() >= sizeof(uint16_t) &&
      ReadLittleWord(cursor.GetCursor()) == TYPE_FORMULA) {
    // Already known from the peek; it is read only to move the cursor past it, since the formula
    // call gets the bytes behind the type word.
    uint16_t type = 0;
    cursor.ReadWord(&type);
    // The stated length counts the type word too: a value of 30 bytes leaves 28 for the formula.
    // The test above ensures that length is at least 2, so the subtraction cannot wrap.
    node.AddPropertyFormula(label, cursor, length - sizeof type);
  } else {
    // Here the type word has not been consumed, so the typed value is passed on whole, type first.
    node.AddPropertyValueText(label, cursor, length);
  }
}

// Only the bits with a meaning known here have a row; 0x8, 0x80 and those from 0x800 to 0x20000
// have none.
const NodeFlagEntry kEntryFlags[] = {
    {1, 0x1, MSG_CONTENT_LOCAL},       {1, 0x2, MSG_HIDE_FROM_46},        {1, 0x4, MSG_CONTENT_PRIVATE},
    {1, 0x10, MSG_HIDE_FROM_WEB},      {1, 0x20, MSG_HIDE_WHEN_TRUE},     {1, 0x40, MSG_COLLAPSED},
    {1, 0x100, MSG_HAS_CHILDREN},      {1, 0x200, MSG_NO_SELECTION_FOCUS}, {1, 0x400, MSG_NO_IMAGE},
    {1, 0x40000, MSG_READY_ONLY},      {0, 0, 0}};
// Small numbers are the ordinary contents, and those from 0xFFEF up are special ones. The rows are
// not in order of value (0xFFFD stands before 0xFFFC), and 0 is a real value, "Empty", so the end
// row is known by its label 0.
const NodeEnumEntry kContentTypes[] = {
    {0, MSG_EMPTY},           {1, MSG_URL},      {2, MSG_NOTELINK},     {3, MSG_NAMED_ELEMENT},
    {4, MSG_NOTEID_LINK},     {5, MSG_ACTION},   {0xFFEF, MSG_ARCHIVE}, {0xFFF0, MSG_TOOLBAR},
    {0xFFF9, MSG_NETSCAPE_BOOKMARKS}, {0xFFFA, MSG_EXPLORER_BOOKMARKS}, {0xFFFD, MSG_OTHER_FOLDERS},
    {0xFFFC, MSG_OTHER_VIEWS}, {0, 0}};
// The classes of design elements a link or outline entry names.
const NodeEnumEntry kElementClasses[] = {
    {0, MSG_UNKNOWN},  {1, MSG_DOCUMENT},    {2, MSG_VIEW},       {3, MSG_FORM},         {4, MSG_NAVIGATOR},
    {5, MSG_DATABASE}, {6, MSG_FRAMESET},    {7, MSG_PAGE},       {8, MSG_IMAGE},        {9, MSG_ICON},
    {10, MSG_HELP_ABOUT}, {11, MSG_HELP_USING}, {12, MSG_SERVER}, {13, MSG_APPLET},      {14, MSG_FORMULA},
    {15, MSG_AGENT},   {16, MSG_FILE},       {17, MSG_FILE_ATTACHMENT}, {18, MSG_OLE_EMBEDDING},
    {19, MSG_SHARED_IMAGE}, {20, MSG_FOLDER}, {21, MSG_PORTFOLIO}, {22, MSG_OUTLINE},   {0, 0}};

// Where an entry keeps its pieces' lengths (its fixed part is 72 bytes, no header).
enum : uint16_t {
  // Except for ENTRY_LENGTH, each is the offset of a length word and not a length itself. The
  // order of the offsets is not the order of the pieces behind the fixed part: the popup's word is
  // second, at 18, but its text comes last of all. AddOutlineEntryLines holds the true order.
  ENTRY_LENGTH = 72, ENTRY_LABEL = 16, ENTRY_POPUP = 18, ENTRY_SOURCE = 20, ENTRY_IMAGE = 24, ENTRY_TARGET = 28,
  ENTRY_HIDE_WHEN = 32, ENTRY_ALIAS = 36, ENTRY_EXTRA = 58,
};
// The printed fields of the 72 bytes. The length words from 16 to 36 get no line of their own; the
// pieces they measure are printed instead. The extra length at 58 is both printed and used. The
// last array, six words at 60, ends exactly at 72.
const RecordField kEntryFields[] = {
    {MSG_LEGNTH, FieldFormat::Word, 0},
    {MSG_DATA_LENGTH, FieldFormat::Word, 2},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kEntryFlags},
    {MSG_ID, FieldFormat::Word, 8},
    {MSG_UNKNOWN, FieldFormat::WordArray, 10, 2},
    {MSG_INDENT, FieldFormat::Word, 14},
    {MSG_CONTENT_TYPE, FieldFormat::Enum16, 38, 0, kContentTypes},
    {MSG_ELEMENT_TYPE, FieldFormat::Enum16, 40, 0, kElementClasses},
    {MSG_UNKNOWN, FieldFormat::WordArray, 42, 8},
    {MSG_EXTRA_LENGTH, FieldFormat::Word, ENTRY_EXTRA},
    {MSG_UNKNOWN, FieldFormat::WordArray, 60, 6},
};

// Toolbar blocks of the extra data: a header of 68 bytes or an item of 108, each opened by
// its kind word.
enum : uint16_t {
  // Here TOOLBAR_HEADER and TOOLBAR_ITEM are values of the kind word, while the two names ending
  // in LENGTH are the sizes of the blocks' fixed parts.
  TOOLBAR_HEADER = 3, TOOLBAR_ITEM = 4, TOOLBAR_HEADER_LENGTH = 68, TOOLBAR_ITEM_LENGTH = 108,
  // Offsets of two length words inside an item block, counted from the block's own start and not
  // from the outline entry's.
  ITEM_FORMULA = 80, ITEM_IMAGE = 84,
};
// Covers the words from 0 to 17. The rectangle at 20 to 35 is four dwords that belong together, so
// AddExtraData adds it by hand after these rows.
const RecordField kToolbarHeaderFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Word, 0}, {MSG_UNKNOWN, FieldFormat::Word, 2},
    {MSG_RECORD_FLAGS, FieldFormat::Word, 4}, {MSG_UNKNOWN, FieldFormat::Word, 6},
    {MSG_UNKNOWN, FieldFormat::Word, 8},      {MSG_UNKNOWN, FieldFormat::Word, 10},
    {MSG_UNKNOWN, FieldFormat::Word, 12},     {MSG_UNKNOWN, FieldFormat::Word, 14},
    {MSG_UNKNOWN, FieldFormat::Word, 16},
};
// Only the numbers 1, 2 and 6 have a text.
const NodeEnumEntry kToolbarItemTypes[] = {{1, MSG_BUTTON}, {2, MSG_SEPERATOR}, {6, MSG_TEXT}, {0, 0}};
// Rows are printed in table order, not by offset: the word at 82 comes before the one at 78. The
// words at 80 and 84 are left out because they are the lengths of the formula and the text, which
// have tables of their own below.
const RecordField kToolbarItemFields[] = {
    {MSG_SIGNATURE_DWORD, FieldFormat::Word, 0},
    {MSG_LENGTH, FieldFormat::Dword, 2},
    {MSG_TYPE, FieldFormat::Enum16, 6, 0, kToolbarItemTypes},
    {MSG_UNKNOWN, FieldFormat::Word, 8},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 12},
    {MSG_ICON, FieldFormat::Word, 16},
    {MSG_ACCELLERATOR, FieldFormat::Word, 18},
    {MSG_UNKNOWN, FieldFormat::WordArray, 20, 5},
    {MSG_UNKNOWN, FieldFormat::Dword, 30},
    {MSG_UNKNOWN, FieldFormat::WordArray, 32, 7},
    {MSG_UNKNOWN, FieldFormat::Word, 46},
    {MSG_UNKNOWN, FieldFormat::WordArray, 48, 3},
    {MSG_UNKNOWN, FieldFormat::Word, 54},
    {MSG_UNKNOWN, FieldFormat::WordArray, 56, 11},
    {MSG_UNKNOWN, FieldFormat::Word, 82},
    {MSG_UNKNOWN, FieldFormat::Word, 78},
    {MSG_UNKNOWN, FieldFormat::WordArray, 86, 10},
};
// Kept apart from the fixed fields so that it is used only when its length word is not zero; an
// item without a formula then has no empty formula line.
const RecordField kToolbarItemFormula[] = {{MSG_FORMULA, FieldFormat::Formula, 0, ITEM_FORMULA}};
// Like the formula row, but its bytes are shown as a quoted text.
const RecordField kToolbarItemImage[] = {{MSG_TEXT, FieldFormat::QuotedText, 0, ITEM_IMAGE}};

// The rest of a block after its fixed part, as a dump (nothing when none is left).
void AddUnknownRest(CDIFFNodeData& node, CKRVRecordReader& cursor, int32_t rest) {
  // The rest is signed because it comes from subtracting stated lengths, which may add up to more
  // than the extra data holds. A negative rest must be caught here: cast to 16 bits, -4 would
  // become 65532. A positive one always fits, as the callers start from at most 65533 bytes.
  if (rest > 0) node.AddPropertyHexDump(MSG_UNKNOWN, cursor, static_cast<uint16_t>(rest));
}

// A toolbar block under its plain title line, its fields one level deeper.
template <class Printer>
bool AddToolbarBlock(CDIFFNodeData& node, CKRVRecordReader& cursor, KRVSTATUS title, uint16_t fixedLength,
                     Printer print) {
  // The title is looked up by id like any label, but printed as a bare line, with an empty line
  // before it to set the block off from the entry's fields.
  CKRVString text;
  LoadMessageString(title, &text);
  node.Lines().AddLine("");
  node.Lines().AddLine(text.GetText());
  node.Lines().RaiseDepth();
  // The result is kept rather than returned at once, so that the depth is lowered again when the
  // block could not be read too.
  const bool read = AddCursorBlock(node, cursor, fixedLength, print);
  node.Lines().LowerDepth();
  return read;
}

// The extra data after its first word: a toolbar header, a toolbar item or a dump. False
// when it ran past the record.
bool AddExtraData(CDIFFNodeData& node, CKRVRecordReader& cursor, uint16_t extra) {
  // The first word of the extra data counts toward its length, but is printed nowhere.
  uint16_t skipped = 0;
  // An extra length of 1 cannot hold that word and is treated like a record that ends too early. A
  // length of 0 does not get here, since the caller tests for it.
  if (extra < sizeof skipped || !cursor.ReadWord(&skipped)) {
    node.Lines().AddErrorLine(STATUS_RECORD_PAST_END);
    return false;
  }
  // What is left after the first word: an extra length of 110 gives 108, exactly an item's fixed
  // part with nothing behind it. The test above keeps the subtraction from going below zero.
  const int32_t length = extra - sizeof skipped;
  // The kind is peeked at and not consumed, because it is also the first word of the block's fixed
  // part and the offsets of both field tables count from it. With fewer than two bytes left it is
  // 0, which leads to the dump.
  const uint16_t kind = cursor.GetRemaining() >= sizeof kind ? ReadLittleWord(cursor.GetCursor()) : 0;
  if (kind == TOOLBAR_HEADER)
    return AddToolbarBlock(node, cursor, MSG_TOOLBAR_HEADER, TOOLBAR_HEADER_LENGTH, [&](RecordFixedPart& block) {
      AddRecordFields(node, block, kToolbarHeaderFields);
      // The coordinates are stored as unsigned dwords but mean signed numbers: 0xFFFFFFFF is -1.
      auto coordinate = [&](uint16_t at) { return static_cast<int32_t>(block.Dword(at)); };
      node.AddPropertyRect(MSG_UNKNOWN, coordinate(20), coordinate(24), coordinate(28), coordinate(32));
      // Whatever the stated length has beyond the 68 bytes is dumped, so that data without a
      // description still shows up in the lines.
      AddUnknownRest(node, block.Cursor(), length - TOOLBAR_HEADER_LENGTH);
    });
  if (kind == TOOLBAR_ITEM)
    return AddToolbarBlock(node, cursor, MSG_TOOLBAR_ITEM, TOOLBAR_ITEM_LENGTH, [&](RecordFixedPart& block) {
      AddRecordFields(node, block, kToolbarItemFields);
      // Each return leaves only the lambda; AddToolbarBlock still lowers the depth and returns its
      // own result. A formula that could not be read ends the block, because the text starts where
      // the formula ends.
      if (block.Word(ITEM_FORMULA) && !AddRecordFields(node, block, kToolbarItemFormula)) return;
      if (block.Word(ITEM_IMAGE) && !AddRecordFields(node, block, kToolbarItemImage)) return;
      // The rest is what the fixed part and both pieces leave over. With 150 bytes, a formula of
      // 20 and a text of 10, it is 150 - 108 - 20 - 10 = 12. A zero length word subtracts nothing,
      // which matches its skipped piece.
      AddUnknownRest(node, block.Cursor(),
                     length - TOOLBAR_ITEM_LENGTH - block.Word(ITEM_FORMULA) - block.Word(ITEM_IMAGE));
    });
  // An unknown kind is dumped whole, its kind word included, since that was only peeked at.
  node.AddPropertyHexDump(MSG_UNKNOWN, cursor, static_cast<uint16_t>(length));
  return !cursor.Failed();
}

// Prints the fixed fields, then walks the pieces behind them with one cursor. Nothing in the data
// marks where a piece starts: each begins where the one before it ended, so the calls must stay in
// this order and each must consume exactly its stated length.
void AddOutlineEntryLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, ENTRY_LENGTH);
  // The entry has no signature and length header of its own, so its fields and length words count
  // from its first byte.
  if (!AddRecordHeader(node, part, NONE)) return;
  AddRecordFields(node, part, kEntryFields);
  CKRVRecordReader& cursor = part.Cursor();
  // Called even for a length of zero, unlike the four pieces after it, so the label does not
  // depend on a test here.
  AddOutlineValue(node, MSG_LABEL, cursor, part.Word(ENTRY_LABEL));
  // A zero length means that the entry has no such piece; it is then left out without a line, and
  // the cursor stays where the next piece begins.
  if (uint16_t length = part.Word(ENTRY_SOURCE)) node.AddPropertyEmbeddedRecord(MSG_SOURCE, cursor, length);
  if (uint16_t length = part.Word(ENTRY_IMAGE)) node.AddPropertyEmbeddedRecord(MSG_IMAGE, cursor, length);
  // The target frame and the hide-when value may each be a compiled formula, so they go through
  // the same choice as the label.
  if (uint16_t length = part.Word(ENTRY_TARGET)) AddOutlineValue(node, MSG_TARGET_FRAME, cursor, length);
  if (uint16_t length = part.Word(ENTRY_HIDE_WHEN)) AddOutlineValue(node, MSG_HIDE_WHEN, cursor, length);
  // One test covers the label and the four pieces above. Past a failed read the alias would be
  // taken from the wrong place.
  if (cursor.Failed()) return;
  node.AddPropertyValueText(MSG_ALIAS, cursor, part.Word(ENTRY_ALIAS));
  if (cursor.Failed()) return;
  // The extra data lies before the popup text although its length word, at 58, comes long after
  // the popup's at 18. If it cannot be read, the popup's start is unknown and the entry ends here.
  if (const uint16_t extra = part.Word(ENTRY_EXTRA); extra && !AddExtraData(node, cursor, extra)) return;
  // The last piece, so no test of the cursor is needed after it.
  node.AddPropertyValueText(MSG_POPUP_TEXT, cursor, part.Word(ENTRY_POPUP));
}

// ---- Outline header ----
enum : uint16_t { HEADER_LENGTH = 74, HEADER_WORDS = 4 };
// An end row alone: the field at 50 is shown as flags, but no bit of it has a name.
const NodeFlagEntry kNoFlags[] = {{0, 0, 0}};
// The twenty words at 10 fill the space up to the flags at 50.
const RecordField kOutlineHeaderFields[] = {
    {MSG_VERSION, FieldFormat::Word, 0},
    {MSG_UNKNOWN, FieldFormat::Word, 2},
    {MSG_UNKNOWN, FieldFormat::Word, HEADER_WORDS},
    {MSG_ENTRY_COUNT, FieldFormat::Word, 6},
    {MSG_RECORD_LENGTH, FieldFormat::Word, 8},
    {MSG_UNKNOWN, FieldFormat::WordArray, 10, 20},
    {MSG_RECORD_FLAGS, FieldFormat::Flags16, 50, 0, kNoFlags},
    {MSG_UNKNOWN, FieldFormat::WordArray, 52, 11},
};
// The fixed part, then as many words as its third word says.
void AddOutlineHeaderLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  // Like the entry, this header is read from offset 0 with no record header before it.
  RecordFixedPart part(record, 0, HEADER_LENGTH);
  if (!AddRecordHeader(node, part, NONE)) return;
  AddRecordFields(node, part, kOutlineHeaderFields);
  // The count is in words and the dump in bytes, so 5 words give 10 bytes. A count of 0x8000 or
  // more doubles to over 16 bits; without the limit, 0x8000 would be cast to a length of 0 and
  // nothing would be dumped.
  node.AddPropertyHexDump(MSG_UNKNOWN, part.Cursor(),
                          static_cast<uint16_t>(std::min(2u * part.Word(HEADER_WORDS), 0xFFFFu)));
}

// ---- Embedded view ----
enum : uint16_t { VIEW_FLAGS = 4, VIEW_USE_WEBLINES = 0x8 };
// The names of the bits as printed; only 0x8 also decides which further lines the view gets.
const NodeFlagEntry kViewFlags[] = {
    {1, 0x1, MSG_TRANSPARENT},          {1, 0x2, MSG_APPLET_IN_BROWSE},     {1, 0x4, MSG_APPLET_IF_SPECIFIED},
    {1, 0x8, MSG_USE_WEBLINES},         {1, 0x10, MSG_SELECTION_TRACKS_MOUSE}, {1, 0x20, MSG_HIDE_HEADERS},
    {1, 0x40, MSG_SHOW_AS_WEB_LINK},    {1, 0x80, MSG_SHOW_ACTION_BAR},     {1, 0x100, MSG_SHOW_SELECTION_MARGIN},
    {1, 0x200, MSG_CURRENT_THREAD},     {1, 0x400, MSG_WEB_SELECTION_MARGIN}, {1, 0x800, MSG_SUMMARIZE_CALENDAR},
    {1, 0x1000, MSG_HAS_NAME_LOWER},    {1, 0x2000, MSG_RECENT_FIRST},      {0, 0, 0}};
const RecordField kViewHead[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, VIEW_FLAGS, 0, kViewFlags},
    {MSG_SPARE_FONT_ID, FieldFormat::FontId, 8},
};
// A table of one row, so that AddEmbeddedViewLines can leave it out.
const RecordField kViewWebLines[] = {{MSG_WEB_LINES, FieldFormat::Word, 14}};
// The three spare dwords at 20 end the fixed part at 32. The formula is the only piece behind it,
// as long as the word at 12 says.
const RecordField kViewTail[] = {
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, 20, 3},
    {MSG_RESTRICT_FORMULA, FieldFormat::Formula, 0, 12},
};
// Uses three tables instead of one layout because the middle one depends on a flag.
void AddEmbeddedViewLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 32);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kViewHead);
  // Without the flag, the word at 14 gets no line, whatever value it holds.
  if (part.Dword(VIEW_FLAGS) & VIEW_USE_WEBLINES) AddRecordFields(node, part, kViewWebLines);
  AddRecordFields(node, part, kViewTail);
}

// ---- Embedded control ----
const NodeEnumEntry kControlVersions[] = {{0, MSG_VERSION_1}, {0, 0}};
// All fields lie in the fixed part, with no text or formula behind it; the three spare dwords at
// 24 end it at 36.
const RecordField kControlFields[] = {
    {MSG_STYLE, FieldFormat::Dword, 4},
    {MSG_RECORD_FLAGS, FieldFormat::Word, 8},
    {MSG_WIDTH, FieldFormat::Word, 10},
    {MSG_HEIGHT, FieldFormat::Word, 12},
    {MSG_VERSION, FieldFormat::Enum16, 14, 0, kControlVersions},
    {MSG_TYPE, FieldFormat::Word, 16},
    {MSG_MAX_CHARS, FieldFormat::Word, 18},
    {MSG_MAX_LINES, FieldFormat::Word, 20},
    {MSG_PERCENTAGE, FieldFormat::Word, 22},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, 24, 3},
};
// The control has no optional fields, so the layout says it all and the shared AddLayoutLines
// prints it. The second number is the size of the fixed part.
const RecordLayout kControlLayout{0, 36, W, kControlFields};

// ---- Embedded scheduler and its extension ----
enum : uint16_t { SCHEDULER_FLAGS = 4, SCHEDULER_USE_COLORS = 0x1 };
const NodeFlagEntry kSchedulerFlags[] = {
    {1, 0x1, MSG_USE_COLORS},             {1, 0x2, MSG_NO_INIT},                {1, 0x4, MSG_NO_REFRESH},
    {1, 0x8, MSG_ALLOW_FILTERING},        {1, 0x10, MSG_NO_LEGEND},             {1, 0x20, MSG_INTERVAL_INDICATOR},
    {1, 0x40, MSG_SHOW_TWISTIES},         {1, 0x80, MSG_EDIT_IN_PLACE},         {1, 0x100, MSG_ATTENDEE_WIDTH_DEFINED},
    {1, 0x200, MSG_ATTENDEE_WIDTH_FIXED}, {1, 0x400, MSG_HIDE_TOP},             {1, 0x800, MSG_SHOW_MIDDLE},
    {1, 0x1000, MSG_SHOW_BOTTOM},         {1, 0x2000, MSG_TOP_FIXED},           {1, 0x4000, MSG_MIDDLE_FIXED},
    {1, 0x8000, MSG_BOTTOM_FIXED},        {1, 0x10000, MSG_GRID_LINES},         {1, 0x20000, MSG_RTL_READING},
    {1, 0x40000, MSG_NO_LAUNCH},          {1, 0x80000, MSG_SHOW_CHECKBOXES},    {0, 0, 0}};
// On its own because the flags are printed first and then decide whether the colours follow.
const RecordField kSchedulerFlagsField[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, SCHEDULER_FLAGS, 0, kSchedulerFlags}};
// Five colours of six bytes, from 16 to 45, directly before the width at 46.
const RecordField kSchedulerColors[] = {
    {MSG_BUSY_COLOR, FieldFormat::ColorGroup, 16},       {MSG_FREE_COLOR, FieldFormat::ColorGroup, 22},
    {MSG_NO_DATA_COLOR, FieldFormat::ColorGroup, 28},    {MSG_RESTRICTED_COLOR, FieldFormat::ColorGroup, 34},
    {MSG_GRIDLINE_COLOR, FieldFormat::ColorGroup, 40},
};
// Printed in this order, not by offset: the target frame and the three item formulas stand before
// the widths and heights, although their bytes lie behind the fixed part. Only the order among
// those four pieces is bound to the data. The thirteen spare dwords at 64 end the fixed part at
// 116.
const RecordField kSchedulerTail[] = {
    {MSG_SPARE_WORD_UPPER, FieldFormat::WordArray, 54, 5},
    {MSG_SPARE_DWORD_UPPER, FieldFormat::DwordArray, 64, 13},
    {MSG_TARGET_FRAME_LOWER, FieldFormat::QuotedText, 0, 8},
    {MSG_START_ITEM, FieldFormat::Formula, 0, 10},
    {MSG_DURATION_ITEM, FieldFormat::Formula, 0, 12},
    {MSG_PEOPLE_ITEM, FieldFormat::Formula, 0, 14},
    {MSG_WIDTH, FieldFormat::Word, 46},
    {MSG_MAX_TOP, FieldFormat::Word, 48},
    {MSG_MAX_MIDDLE, FieldFormat::Word, 50},
    {MSG_MAX_BOTTOM, FieldFormat::Word, 52},
};
void AddSchedulerLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 116);
  if (!AddRecordHeader(node, part, W)) return;
  AddRecordFields(node, part, kSchedulerFlagsField);
  // The colour bytes are part of the fixed part whether or not they are used. Skipping their lines
  // therefore does not move the cursor, and the texts in the tail are still found.
  if (part.Dword(SCHEDULER_FLAGS) & SCHEDULER_USE_COLORS) AddRecordFields(node, part, kSchedulerColors);
  AddRecordFields(node, part, kSchedulerTail);
}

// The flags of the extension start at 6, not at 4 as in the scheduler and the view.
enum : uint16_t { EXTENSION_FLAGS = 6, EXTENSION_BACKGROUND_DEFINED = 0x8 };
// The first three bits also choose how the three titles are read (see kScheduleTitles), and the
// fourth whether the suggestion colours are printed.
const NodeFlagEntry kExtensionFlags[] = {{1, 0x1, MSG_PEOPLE_TITLE_FORMULA}, {1, 0x2, MSG_ROOM_TITLE_FORMULA},
                                         {1, 0x4, MSG_RESOURCE_TITLE_FORMULA}, {1, 0x8, MSG_BACKGROUND_DEFINED},
                                         {0, 0, 0}};
// The flags, then the colours that are printed whatever the flags say. They run from 10 to 75
// without a gap; the last, at 100, lies among the length words of the later pieces.
const RecordField kExtensionColors[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, EXTENSION_FLAGS, 0, kExtensionFlags},
    {MSG_HEADER_BG, FieldFormat::ColorGroup, 10},
    {MSG_HEADER_FONT, FieldFormat::ColorGroup, 16},
    {MSG_SCHEDULE_BACKGROUND, FieldFormat::ColorGroup, 22},
    {MSG_ATTENDEE_HEADER_BG, FieldFormat::ColorGroup, 28},
    {MSG_ATTENDEE_HEADER_FONT, FieldFormat::ColorGroup, 34},
    {MSG_ATTENDEE_BACKGROUND, FieldFormat::ColorGroup, 40},
    {MSG_ATTENDEE_MOUSE_BG, FieldFormat::ColorGroup, 46},
    {MSG_ATTENDEE_SELECTED_BG, FieldFormat::ColorGroup, 52},
    {MSG_ATTENDEE_FONT, FieldFormat::ColorGroup, 58},
    {MSG_ATTENDEE_MOUSE_FONT, FieldFormat::ColorGroup, 64},
    {MSG_ATTENDEE_SELECTED_FONT, FieldFormat::ColorGroup, 70},
    {MSG_UNAVAILABLE_COLOR, FieldFormat::ColorGroup, 100},
};
// Three more colours, from 108 to 125, printed only when the flags say that background colours are
// defined.
const RecordField kSuggestionColors[] = {
    {MSG_SUGGESTION_BACKGROUND, FieldFormat::ColorGroup, 108},
    {MSG_SUGGESTION_MOUSE_BG, FieldFormat::ColorGroup, 114},
    {MSG_SUGGESTION_SELECTED_BG, FieldFormat::ColorGroup, 120},
};
// The reserved bytes from 130 close the fixed part at 158. The pieces follow in the order of their
// length words, 76 to 90, and are the first data behind the fixed part, so the rows must keep that
// order.
const RecordField kExtensionFormulas[] = {
    {MSG_RECORD_RESERVED, FieldFormat::WordArray, 130, 2},
    {MSG_RECORD_RESERVED, FieldFormat::DwordArray, 134, 6},
    {MSG_OPTIONAL_PEOPLE, FieldFormat::Formula, 0, 76},
    {MSG_REQUIRED_ROOMS, FieldFormat::Formula, 0, 78},
    {MSG_OPTIONAL_ROOMS, FieldFormat::Formula, 0, 80},
    {MSG_REQUIRED_RESOURCES, FieldFormat::Formula, 0, 82},
    {MSG_OPTIONAL_RESOURCES, FieldFormat::Formula, 0, 84},
    {MSG_INTERVAL_START, FieldFormat::Formula, 0, 86},
    {MSG_INTERVAL_END, FieldFormat::Formula, 0, 88},
    {MSG_SCHEDULE_NAME, FieldFormat::QuotedText, 0, 90},
};
// The three titles: a formula when their flag says so, else a text.
struct ScheduleTitle {
  KRVSTATUS label;
  // The offset of the title's length word, not the length itself.
  uint16_t length;
  // The bit that makes this title a formula. The same three bits are printed by kExtensionFlags.
  uint32_t formulaFlag;
};
// The titles lie one after another in the data, top, middle, bottom, so the rows must keep this
// order.
const ScheduleTitle kScheduleTitles[] = {
    {MSG_TOP_TITLE, 92, 0x1}, {MSG_MIDDLE_TITLE, 94, 0x2}, {MSG_BOTTOM_TITLE, 96, 0x4}};
// The last four formulas. Their length words are scattered over 98, 106, 126 and 128, but their
// data follows the bottom title in this order.
const RecordField kExtensionTail[] = {
    {MSG_INTERVAL_CHANGE, FieldFormat::Formula, 0, 98},
    {MSG_SCHEDULE_DETAILS, FieldFormat::Formula, 0, 106},
    {MSG_DETAIL_FORM, FieldFormat::Formula, 0, 126},
    {MSG_SUGGESTIONS, FieldFormat::Formula, 0, 128},
};
// Prints the fixed fields, then the pieces in the order of the data: eight from
// kExtensionFormulas, the three titles and the four of the tail, all through one cursor.
void AddScheduleExtensionLines(CDIFFNodeData& node, std::span<const uint8_t> record) {
  RecordFixedPart part(record, 0, 158);
  if (!AddRecordHeader(node, part, W)) return;
  const uint32_t flags = part.Dword(EXTENSION_FLAGS);
  AddRecordFields(node, part, kExtensionColors);
  // These are bytes of the fixed part, so leaving them out does not change where the formulas
  // begin.
  if (flags & EXTENSION_BACKGROUND_DEFINED) AddRecordFields(node, part, kSuggestionColors);
  // From here on each group starts where the one before it ended, so a failed read ends the
  // record's lines.
  if (!AddRecordFields(node, part, kExtensionFormulas)) return;
  for (const ScheduleTitle& title : kScheduleTitles) {
    // The row is built for each title, as a constant table could not hold a format that varies.
    // With flags of 0x2, the top and bottom titles are read as quoted texts and the middle one as
    // a formula.
    const RecordField field{title.label, flags & title.formulaFlag ? FieldFormat::Formula : FieldFormat::QuotedText, 0,
                            title.length};
    // The one row is passed as a span of length 1 over the local field, which lives only until the
    // end of this pass.
    if (!AddRecordFields(node, part, {&field, 1})) return;
  }
  AddRecordFields(node, part, kExtensionTail);
}

// ---- Calendar, editor, contact list, extra info, placeholder ----
const NodeFlagEntry kCalendarFlags[] = {{1, 0x1, MSG_HAS_BACKGROUND_COLOR}, {1, 0x2, MSG_HAS_TARGET_FRAME}, {0, 0, 0}};
// The target frame's text follows the fixed part and is as long as the word at 20 says.
const RecordField kCalendarFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kCalendarFlags},
    {MSG_HEADER_BACKGROUND_COLOR, FieldFormat::ColorGroup, 8},
    {MSG_SELECTION_COLOR, FieldFormat::ColorGroup, 14},
    {MSG_TARGET_FRAME, FieldFormat::QuotedText, 0, 20},
};
// Only the bits 0x1 and 0x4 have names; 0x2 has no row.
const NodeFlagEntry kEditorFlags[] = {{1, 0x1, MSG_HAS_NAME}, {1, 0x4, MSG_HIDE_ACTION_BAR}, {0, 0, 0}};
// The name is measured by its length word at 8; the "Has Name" bit does not decide whether it is
// read.
const RecordField kEditorFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 4, 0, kEditorFlags},
    {MSG_NAME, FieldFormat::QuotedText, 0, 8},
};
// The contact list's three colours carry no names of their own; these say what they paint.
const RecordField kContactListFields[] = {
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 4},
    {MSG_CONTACT_BACKGROUND, FieldFormat::ColorGroup, 8},
    {MSG_CONTACT_TEXT, FieldFormat::ColorGroup, 14},
    {MSG_SELECTION_COLOR, FieldFormat::ColorGroup, 20},
};
// The name is printed before the flags, though its bytes lie behind the fixed part and the flags
// inside it.
const RecordField kExtraInfoFields[] = {
    {MSG_NAME, FieldFormat::QuotedText, 0, 4},
    {MSG_RECORD_FLAGS, FieldFormat::Dword, 6},
};
// Several rows reuse texts of other records, such as "Align center", so changing one of those
// texts changes their lines too.
const NodeFlagEntry kPlaceholderFlags[] = {
    {1, 0x1, MSG_FIT_TO_WINDOW},         {1, 0x2, MSG_DRAW_BACKGROUND},      {1, 0x4, MSG_USE_PERCENTAGE},
    {1, 0x8, MSG_SCROLL_BARS},           {1, 0x10, MSG_CONTENTS_ONLY},       {1, 0x20, MSG_ALIGN_CENTER},
    {1, 0x40, MSG_ALIGN_RIGHT},          {1, 0x80, MSG_FIT_WINDOW_HEIGHT},   {1, 0x100, MSG_TILE_IMAGE},
    {1, 0x200, MSG_DISPLAY_HORIZONTAL},  {1, 0x400, MSG_NO_EXPAND_SELECTIONS}, {1, 0x800, MSG_EXPAND_CURRENT},
    {1, 0x1000, MSG_FIT_CONTENTS_WIDTH}, {1, 0x2000, MSG_FIXED_WIDTH},       {1, 0x4000, MSG_FIXED_HEIGHT},
    {1, 0x8000, MSG_FIT_CONTENTS},       {1, 0x10000, MSG_PROPORTIONAL_WIDTH}, {1, 0x20000, MSG_PROPORTIONAL_BOTH},
    {1, 0x40000, MSG_THIN_SCROLLBARS},   {0, 0, 0}};
// Three numbers for the text's place on the line, not the nine places of kAlignments.
const NodeEnumEntry kTextAlignments[] = {{0, MSG_ALIGN_LEFT}, {1, MSG_ALIGN_CENTER}, {2, MSG_ALIGN_RIGHT}, {0, 0}};
// Everything printed lies in the fixed part: the data length at 34 is shown as a number, and no
// bytes behind the fixed part are read by it. The three spare dwords at 50 end the fixed part at
// 62.
const RecordField kPlaceholderFields[] = {
    {MSG_TYPE, FieldFormat::Word, 4},
    {MSG_RECORD_FLAGS, FieldFormat::Flags32, 6, 0, kPlaceholderFlags},
    {MSG_WIDTH, FieldFormat::Word, 10},
    {MSG_HEIGHT, FieldFormat::Word, 12},
    {MSG_FONT_ID, FieldFormat::FontId, 14},
    {MSG_RECORD_SPARE, FieldFormat::Word, 18},
    {MSG_SPACE_BETWEEN, FieldFormat::Word, 20},
    {MSG_TEXT_ALIGNMENT, FieldFormat::Enum16, 22, 0, kTextAlignments},
    {MSG_SPACE_WORD, FieldFormat::Word, 24},
    {MSG_SUB_FONT_0, FieldFormat::FontId, 26},
    {MSG_SUB_FONT_1, FieldFormat::FontId, 30},
    {MSG_DATA_LENGTH_LOWER, FieldFormat::Word, 34},
    {MSG_BACKGROUND_COLOR, FieldFormat::ColorGroup, 36},
    {MSG_RGB_COLOR, FieldFormat::ColorGroup, 42},
    {MSG_SPARE_WORD, FieldFormat::Word, 48},
    {MSG_RECORD_SPARE, FieldFormat::DwordArray, 50, 3},
};
// The size also says where the data behind the fixed part begins, so it must be the full size even
// where the last listed field ends much earlier. The calendar's last listed word ends at 22, but
// its target frame starts at 62.
const RecordLayout kCalendarLayout{0, 62, W, kCalendarFields};
const RecordLayout kEditorLayout{0, 64, W, kEditorFields};
const RecordLayout kContactListLayout{0, 66, W, kContactListFields};
// The flags end at 10, while the name starts at 30.
const RecordLayout kExtraInfoLayout{0, 30, W, kExtraInfoFields};
const RecordLayout kPlaceholderLayout{0, 62, W, kPlaceholderFields};

}  // namespace

// Each line ties a node-data class to the function that fills its lines. Records with optional
// fields or nested pieces name a function of their own, while the fixed ones pass their layout to
// AddLayoutLines as a template argument. That argument must be a constant with static storage,
// which is why the layouts stand at namespace level.
DIFF_RECORD_LINES(CDIFFCDEmbeddedOutlineNodeData, AddEmbeddedOutlineLines)
DIFF_RECORD_LINES(CDIFFCDEmbeddedViewNodeData, AddEmbeddedViewLines)
DIFF_RECORD_LINES(CDIFFCDEmbeddedCtlNodeData, AddLayoutLines<kControlLayout>)
DIFF_RECORD_LINES(CDIFFCDEmbeddedSchedCtlNodeData, AddSchedulerLines)
DIFF_RECORD_LINES(CDIFFCDEmbeddedScheduleExtData, AddScheduleExtensionLines)
DIFF_RECORD_LINES(CDIFFCDEmbeddedCalControlData, AddLayoutLines<kCalendarLayout>)
DIFF_RECORD_LINES(CDIFFCDEmbeddedEditControlData, AddLayoutLines<kEditorLayout>)
DIFF_RECORD_LINES(CDIFFCDEmbeddedContactListData, AddLayoutLines<kContactListLayout>)
DIFF_RECORD_LINES(CDIFFCDEmbeddedExtraInfoData, AddLayoutLines<kExtraInfoLayout>)
DIFF_RECORD_LINES(CDIFFCDPlaceHolderNodeData, AddLayoutLines<kPlaceholderLayout>)
DIFF_RECORD_LINES(CDIFFDOutlineHeader, AddOutlineHeaderLines)
DIFF_RECORD_LINES(CDIFFCDOutlineEntry, AddOutlineEntryLines)

DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedOutlineNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedViewNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedCtlNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedSchedCtlNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedScheduleExtData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedCalControlData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedEditControlData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedContactListData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDEmbeddedExtraInfoData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFCDPlaceHolderNodeData)
DIFF_RECORD_NODE_CLASS_ANCHOR(CDIFFDOutlineHeader)

// The key takes the first value line of the label as it stands, indent included.
CDIFFCDOutlineEntry::CDIFFCDOutlineEntry(const CDRecordNodeSource& source) : CDIFFCDRecordNodeData(source) {
  // Reads the entry a second time, apart from AddOutlineEntryLines, because the key is needed as
  // soon as the node data is constructed.
  RecordFixedPart part(GetRecordBytes(), 0, ENTRY_LENGTH);
  // With a record shorter than 72 bytes, the key stays as the base class made it.
  if (!part.IsRead()) return;
  // The node's own lines serve as scratch space: the label is printed into them just as it will be
  // later, so a formula and a plain label both yield readable text for the key.
  AddOutlineValue(*this, source.keyId, part.Cursor(), part.Word(ENTRY_LABEL));
  if (m_lines.GetCount() >= 2) m_key.Append(m_lines.GetLine(1));
  // The scratch lines must go, or the label would stand in front of the entry's real lines.
  m_lines.Clear();
}
// This class writes out its constructor and destructor here, and so has no line among the anchors
// above.
CDIFFCDOutlineEntry::~CDIFFCDOutlineEntry() = default;
