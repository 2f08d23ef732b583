// Tables of the formula language's names.
#include "formula/formula_names.h"

#include <array>

#include "rivov/formula_codes.h"

namespace rivov::formula {

namespace {

constexpr FunctionName kFunctions[] = {
    {FORMULA_FN_TRUE, "@True", 0, 0},
    {FORMULA_FN_FALSE, "@False", 0, 0},
    {FORMULA_FN_ALL, "@ALL", 0, 0},
    {FORMULA_FN_TEXT, "@Text", 1, 2},
    {FORMULA_FN_TRIM, "@Trim", 1, 1},
    {FORMULA_FN_UPPERCASE, "@UpperCase", 1, 1},
    {FORMULA_FN_LOWERCASE, "@LowerCase", 1, 1},
    {FORMULA_FN_PROPERCASE, "@ProperCase", 1, 1},
    {FORMULA_FN_LENGTH, "@Length", 1, 1},
    {FORMULA_FN_ELEMENTS, "@Elements", 1, 1},
    {FORMULA_FN_CONTAINS, "@Contains", 2, 2},
    {FORMULA_FN_BEGINS, "@Begins", 2, 2},
    {FORMULA_FN_ENDS, "@Ends", 2, 2},
    {FORMULA_FN_ISMEMBER, "@IsMember", 2, 2},
    {FORMULA_FN_ISNOTMEMBER, "@IsNotMember", 2, 2},
    {FORMULA_FN_UNIQUE, "@Unique", 1, 1},
    {FORMULA_FN_IMPLODE, "@Implode", 1, 2},
    {FORMULA_FN_EXPLODE, "@Explode", 1, 2},
    {FORMULA_FN_MIDDLE, "@Middle", 3, 3},
    {FORMULA_FN_RIGHTBACK, "@RightBack", 2, 2},
    {FORMULA_FN_ISAVAILABLE, "@IsAvailable", 1, 1},
    {FORMULA_FN_ISUNAVAILABLE, "@IsUnavailable", 1, 1},
    {FORMULA_FN_ISTEXT, "@IsText", 1, 1},
    {FORMULA_FN_ISNUMBER, "@IsNumber", 1, 1},
    {FORMULA_FN_ISTIME, "@IsTime", 1, 1},
    {FORMULA_FN_ABS, "@Abs", 1, 1},
    {FORMULA_FN_MAX, "@Max", 1, 2},
    {FORMULA_FN_MIN, "@Min", 1, 2},
    {FORMULA_FN_SUM, "@Sum", 1, kAnyCount},
    {FORMULA_FN_INTEGER, "@Integer", 1, 1},
    {FORMULA_FN_ROUND, "@Round", 1, 2},
    {FORMULA_FN_MODULO, "@Modulo", 2, 2},
    {FORMULA_FN_SORT, "@Sort", 1, 1},
    {FORMULA_FN_NOTEID, "@NoteID", 0, 0},
    {FORMULA_FN_ISRESPONSEDOC, "@IsResponseDoc", 0, 0},
    {FORMULA_FN_ISNEWDOC, "@IsNewDoc", 0, 0},
    {FORMULA_FN_SUCCESS, "@Success", 0, 0},
    {FORMULA_FN_FAILURE, "@Failure", 1, 1},
    {FORMULA_FN_TEXTTOTIME, "@TextToTime", 1, 1},
    {FORMULA_FN_TEXTTONUMBER, "@TextToNumber", 1, 1},
    {FORMULA_FN_LEFT, "@Left", 2, 2},
    {FORMULA_FN_RIGHT, "@Right", 2, 2},
    {FORMULA_FN_SUBSET, "@Subset", 2, 2},
    {FORMULA_FN_REPLACESUBSTRING, "@ReplaceSubstring", 3, 3},
    {FORMULA_FN_REPLACE, "@Replace", 3, 3},
    {FORMULA_FN_LEFTBACK, "@LeftBack", 2, 2},
    {FORMULA_FN_NAME, "@Name", 2, 2},
    {FORMULA_FN_PLATFORM, "@Platform", 0, 0},
    {FORMULA_FN_DBNAME, "@DbName", 0, 0},
    {FORMULA_FN_DOCUMENTUNIQUEID, "@DocumentUniqueID", 0, 0},
    {FORMULA_FN_DOCUMENTUNIQUEID_TEXT, "@DocumentUniqueIDText", 0, 0},
    {FORMULA_FN_USERNAME, "@UserName", 0, 0},
    {FORMULA_FN_SERVERNAME, "@ServerName", 0, 0},
    {FORMULA_FN_DBLOOKUP, "@DbLookup", 5, 5},
    {FORMULA_FN_DBCOLUMN, "@DbColumn", 4, 4},
    {FORMULA_FN_COMMAND, "@Command", 1, kAnyCount},
    {FORMULA_FN_POSTEDCOMMAND, "@PostedCommand", 1, kAnyCount},
    {FORMULA_FN_VIEWOPEN, "@ViewOpen", 2, 3},
    {FORMULA_FN_SUBFORM, "@Subform", 1, 1},
    {FORMULA_FN_DOCUMENTURL, "@DocumentUrl", 1, 1},
    {FORMULA_FN_RUNAGENT, "@RunAgent", 1, 1},
    {FORMULA_FN_GETPROFILEFIELD, "@GetProfileField", 1, 3},
    {FORMULA_FN_SETPROFILEFIELD, "@SetProfileField", 1, 4},
    {FORMULA_FN_FOLDERMOVE, "@FolderMove", 1, 2},
    {FORMULA_FN_NOW, "@Now", 0, 0},
    {FORMULA_FN_TODAY, "@Today", 0, 0},
    {FORMULA_FN_YESTERDAY, "@Yesterday", 0, 0},
    {FORMULA_FN_TOMORROW, "@Tomorrow", 0, 0},
    {FORMULA_FN_YEAR, "@Year", 1, 1},
    {FORMULA_FN_MONTH, "@Month", 1, 1},
    {FORMULA_FN_DAY, "@Day", 1, 1},
    {FORMULA_FN_WEEKDAY, "@Weekday", 1, 1},
    {FORMULA_FN_HOUR, "@Hour", 1, 1},
    {FORMULA_FN_MINUTE, "@Minute", 1, 1},
    {FORMULA_FN_SECOND, "@Second", 1, 1},
    {FORMULA_FN_DATE, "@Date", 1, 6},
    {FORMULA_FN_TIME, "@Time", 1, 6},
    {FORMULA_FN_ADJUST, "@Adjust", 7, 7},
    {FORMULA_FN_CREATED, "@Created", 0, 0},
    {FORMULA_FN_MODIFIED, "@Modified", 0, 0},
    {FORMULA_FN_ACCESSED, "@Accessed", 0, 0},
    {FORMULA_FN_TIMEMERGE, "@TimeMerge", 2, 2},
    {FORMULA_OP_RETURN, "@Return", 1, 1},
    {FORMULA_OP_SET, "@Set", 2, 2},
    {FORMULA_OP_SET_FIELD, "@SetField", 2, 2},
    {FORMULA_OP_GET_FIELD, "@GetField", 1, 1},
};

constexpr OperatorName kOperators[] = {
    {FORMULA_OP_OR, "|", 1, 2},
    {FORMULA_OP_AND, "&", 1, 2},
    {FORMULA_OP_NOT, "!", kPrecedenceNot, 1},
    {FORMULA_OP_EQUAL, "=", 3, 2},
    {FORMULA_OP_NOT_EQUAL, "!=", 3, 2},
    {FORMULA_OP_LESS, "<", 3, 2},
    {FORMULA_OP_GREATER, ">", 3, 2},
    {FORMULA_OP_LESS_EQUAL, "<=", 3, 2},
    {FORMULA_OP_GREATER_EQUAL, ">=", 3, 2},
    {FORMULA_OP_ADD, "+", 4, 2},
    {FORMULA_OP_SUBTRACT, "-", 4, 2},
    {FORMULA_OP_MULTIPLY, "*", 5, 2},
    {FORMULA_OP_DIVIDE, "/", 5, 2},
    {FORMULA_OP_PERMUTED_EQUAL, "*=", 3, 2},
    {FORMULA_OP_PERMUTED_NOT_EQUAL, "*!=", 3, 2},
    {FORMULA_OP_PERMUTED_LESS, "*<", 3, 2},
    {FORMULA_OP_PERMUTED_GREATER, "*>", 3, 2},
    {FORMULA_OP_PERMUTED_LESS_EQUAL, "*<=", 3, 2},
    {FORMULA_OP_PERMUTED_GREATER_EQUAL, "*>=", 3, 2},
    {FORMULA_OP_PERMUTED_ADD, "*+", 4, 2},
    {FORMULA_OP_PERMUTED_SUBTRACT, "*-", 4, 2},
    {FORMULA_OP_PERMUTED_MULTIPLY, "**", 5, 2},
    {FORMULA_OP_PERMUTED_DIVIDE, "*/", 5, 2},
    {FORMULA_OP_NEGATE, "-", kPrecedenceUnary, 1},
    {FORMULA_OP_LIST_CONCAT, ":", 7, 2},
};

constexpr KeywordName kKeywords[] = {
    {FORMULA_KEYWORD_ABBREVIATE, "Abbreviate"},
    {FORMULA_KEYWORD_CANONICALIZE, "Canonicalize"},
    {FORMULA_KEYWORD_O, "O"},
    {FORMULA_KEYWORD_OU1, "OU1"},
    {FORMULA_KEYWORD_C, "C"},
    {FORMULA_KEYWORD_CN, "CN"},
    {FORMULA_KEYWORD_COMPOSE, "Compose"},
    {FORMULA_KEYWORD_VIEW_OPEN_NAVIGATOR, "ViewOpenNavigator"},
    {FORMULA_KEYWORD_FORM_DIALOG, "FormDialog"},
    {FORMULA_KEYWORD_AGENT_RUN_SERVER, "AgentRunServer"},
    {FORMULA_KEYWORD_VIEW_SWITCH, "ViewSwitch"},
    {FORMULA_KEYWORD_FORM_EDIT, "FormEdit"},
    {FORMULA_KEYWORD_NAVIGATOR_OPEN, "NavigatorOpen"},
    {FORMULA_KEYWORD_FOLDER_MOVE, "FolderMove"},
    {FORMULA_KEYWORD_FORM_OPEN, "FormOpen"},
    {FORMULA_KEYWORD_AGENT_RUN, "AgentRun"},
    {FORMULA_KEYWORD_AGENT_RUN_SELECTED, "AgentRunSelected"},
    {FORMULA_KEYWORD_VIEW_OR_FOLDER_OPEN, "ViewOrFolderOpen"},
    {FORMULA_KEYWORD_DOCUMENT_OPEN, "DocumentOpen"},
    {FORMULA_KEYWORD_NAVIGATOR_SHOW, "NavigatorShow"},
    {FORMULA_KEYWORD_VIEW_OPEN, "ViewOpen"},
    {FORMULA_KEYWORD_PAGE_OPEN, "PageOpen"},
    {FORMULA_KEYWORD_FRAMESET_OPEN, "FramesetOpen"},
    {FORMULA_KEYWORD_COMPOSE_IN_DATABASE, "ComposeInDatabase"},
    {FORMULA_KEYWORD_AGENT_RUN_BACKGROUND, "AgentRunBackground"},
    {FORMULA_KEYWORD_VIEW_CHANGE, "ViewChange"},
    {FORMULA_KEYWORD_FORM_EDIT_IN, "FormEditIn"},
    {FORMULA_KEYWORD_FOLDER_OPEN, "FolderOpen"},
    {FORMULA_KEYWORD_SUBFORM_OPEN, "SubformOpen"},
};

template <class Table, class Match>
auto FindIn(const Table& table, Match match) -> decltype(&table[0]) {
  for (const auto& entry : table)
    if (match(entry)) return &entry;
  return nullptr;
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

const FunctionName* FindFunction(std::string_view name) {
  return FindIn(kFunctions, [&](const FunctionName& f) { return SameName(f.name, name); });
}

const FunctionName* FindFunction(uint16_t code) {
  return FindIn(kFunctions, [&](const FunctionName& f) { return f.code == code; });
}

const OperatorName* FindBinaryOperator(std::string_view text) {
  return FindIn(kOperators,
                [&](const OperatorName& o) { return o.operands == 2 && o.text == text; });
}

const OperatorName* FindOperator(uint16_t code) {
  return FindIn(kOperators, [&](const OperatorName& o) { return o.code == code; });
}

const KeywordName* FindKeyword(std::string_view name) {
  return FindIn(kKeywords, [&](const KeywordName& k) { return SameName(k.name, name); });
}

const KeywordName* FindKeyword(uint32_t code) {
  return FindIn(kKeywords, [&](const KeywordName& k) { return k.code == code; });
}

}  // namespace rivov::formula
