// The tokenizers' keyword lists, looked up by first letter so that a word meets only the
// keywords of its letter. The lists are the tokenizers' own, not the lexer's keywords.
#include <array>
#include <string_view>
#include <vector>

#include "language/colour/ColorParser.h"

namespace {

// Answers whether a word is a RivovScript or a Java keyword. Each list is grouped by first letter
// into a KeywordIndex when its function is first called, and later calls share that index.
// FindKeyword picks the group of the word's first letter and compares the word with its entries.
// Only the word is lower-cased, never the keyword, so every entry must be written in lower case
// and begin with a letter from a to z.
constexpr std::string_view kRivovScriptKeywords[] = {
    "abs", "access", "acos", "activateapp", "alias", "and", "any", "append", "arrayappend", "arrayreplace",
    "arraygetindex", "as", "asc", "asin", "atn", "atn2", "base", "beep", "bin", "binary", "bind", "byval",
    "call", "case", "ccur", "cdat", "cdbl", "chdir", "chdrive", "chr", "cint", "class", "clng", "close",
    "codelock", "codelockcheck", "codeunlock", "command", "compare", "const", "cos", "createlock", "csng",
    "cstr", "curdir", "curdrive", "currency", "cvar", "datatype", "date", "datenumber", "dateserial",
    "datevalue", "day", "declare", "defcur", "defdbl", "defint", "deflng", "defsng", "defstr", "defvar",
    "delete", "destroylock", "dim", "dir", "do", "double", "else", "elseif", "end", "environ", "eof", "eqv",
    "erase", "erl", "err", "error", "evaluate", "event", "execute", "exit", "exp", "explicit", "false",
    "fileattr", "filecopy", "filedatetime", "filelen", "fix", "for", "forall", "format", "fraction",
    "freefile", "from", "fulltrim", "function", "get", "getfileattr", "getthreadinfo", "gosub", "goto", "hex",
    "hour", "if", "imesetmode", "imestatus", "imp", "in", "input", "inputb", "inputbox", "inputbp", "instr",
    "instrb", "instrbp", "instrc", "int", "integer", "is", "isa", "isarray", "isdate", "iselement", "isempty",
    "islist", "isnull", "isnumeric", "isobject", "isscalar", "isunknown", "kill", "lbound", "lcase", "left",
    "leftb", "leftbp", "leftc", "len", "lenb", "lenbp", "lenc", "let", "lib", "like", "line", "list",
    "listtag", "lmbcs", "loadmsgfile", "loc", "lock", "lof", "log", "long", "loop", "lset", "lsserver",
    "ltrim", "me", "messagebox", "mid", "midb", "midbp", "midc", "minute", "mkdir", "mod", "month",
    "msgdescription", "msgtext", "name", "new", "next", "nocase", "nopitch", "not", "nothing", "now", "null",
    "oct", "on", "open", "option", "or", "output", "pi", "pitch", "preserve", "print", "private", "property",
    "public", "published", "put", "random", "randomize", "read", "redim", "rem", "remove", "reset", "resume",
    "return", "right", "rightb", "rightbp", "rightc", "rmdir", "rnd", "round", "rset", "rtrim", "seek",
    "select", "sendkeys", "set", "setfileattr", "sgn", "shared", "shell", "sin", "single", "sleep", "space",
    "spc", "sqr", "static", "step", "stop", "str", "strcompare", "strconv", "strleft", "strleftback",
    "strright", "strrightback", "string", "sub", "tab", "tan", "then", "time", "timenumber", "timer",
    "timevalue", "to", "today", "trim", "true", "type", "typename", "ubound", "ucase", "uchr", "uni", "unicode",
    "unlock", "until", "use", "uselsx", "ustring", "val", "variant", "weekday", "wend", "while", "width",
    "with", "write", "xor", "year", "yield"};

constexpr std::string_view kJavaKeywords[] = {
    "abstract", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
    "default", "do", "double", "else", "extends", "false", "final", "finally", "float", "for",
    "goto", "if", "implements", "import", "instanceof", "int", "interface", "long", "native", "new",
    "null", "package", "private", "protected", "public", "return", "short", "static", "super", "switch",
    "synchronized", "this", "throw", "throws", "transient", "true", "try", "void", "volatile", "while"};

// Changes only A to Z and ignores the locale, so bytes outside ASCII pass through as they are.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Keywords grouped by their (lower-case) first letter, in list order.
class KeywordIndex {
 public:
  template <size_t N>
  explicit KeywordIndex(const std::string_view (&keywords)[N]) {
    // The letter's distance from 'a' is the group number: "dim" goes to group 3. A keyword
    // starting with anything else would index outside the array. The stored views point at string
    // literals, which last as long as the program.
    for (std::string_view keyword : keywords) m_byLetter[static_cast<size_t>(keyword[0] - 'a')].push_back(keyword);
  }
  // The keywords of `letter`, empty for a byte that is no ASCII letter.
  const std::vector<std::string_view>& Of(char letter) const {
    // Static, because the function returns a reference that must stay valid after the call.
    static const std::vector<std::string_view> none;
    const char lower = AsciiLower(letter);
    // A digit, an underscore or a non-ASCII byte gets the empty list, so a word starting with one
    // matches nothing.
    return lower >= 'a' && lower <= 'z' ? m_byLetter[static_cast<size_t>(lower - 'a')] : none;
  }

 private:
  std::array<std::vector<std::string_view>, 26> m_byLetter;
};

// The bytes from `from` on equal the keyword's without regard to ASCII case.
bool EqualsIgnoringCase(const char* word, int32_t length, std::string_view keyword, size_t from) {
  // Equal lengths are required first, so "in" does not match "int" and the loop never reads past
  // the word. The cast needs a length that is not negative, which FindKeyword makes sure of.
  if (static_cast<size_t>(length) != keyword.size()) return false;
  for (size_t i = from; i < keyword.size(); ++i)
    if (AsciiLower(word[i]) != keyword[i]) return false;
  return true;
}

bool FindKeyword(const KeywordIndex& index, const char* word, int32_t length, size_t from) {
  // Must come before word[0] is read, since an empty word has no first byte.
  if (length <= 0) return false;
  for (std::string_view keyword : index.Of(word[0]))
    if (EqualsIgnoringCase(word, length, keyword, from)) return true;
  return false;
}

}  // namespace

bool IsRivovScriptKeyword(const char* word, int32_t length) {
  // Built on the first call only; C++ guarantees that this happens once even when several threads
  // arrive together.
  static const KeywordIndex index(kRivovScriptKeywords);
  return FindKeyword(index, word, length, 0);
}

bool IsJavaKeyword(const char* word, int32_t length) {
  static const KeywordIndex index(kJavaKeywords);
  // The index lookup ignores case, so a capital has to be turned away here: `while` passes and
  // `While` does not.
  if (length <= 0 || word[0] < 'a' || word[0] > 'z') return false;  // the first letter as written
  // Comparison starts at the second letter, because the test above and the choice of group have
  // already settled the first. The remaining letters are matched without regard to case.
  return FindKeyword(index, word, length, 1);
}
