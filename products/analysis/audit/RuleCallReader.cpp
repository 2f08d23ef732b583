// The argument reader of custom rule function calls.
#include "audit/RuleCallReader.h"

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "rivov/text.h"

namespace {

// The closing parenthesis is left out because it ends an argument; "(" is in, so a nested call in
// an argument is refused.
constexpr std::string_view kStopChars = "@&|(;";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool HasArgumentStopChar(std::string_view text) { return text.find_first_of(kStopChars) != std::string_view::npos; }

std::string TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

void RuleCallReader::SkipBlanks(bool quotesToo) {
  while (!AtEnd() && (IsBlank(m_text[m_at]) || (quotesToo && m_text[m_at] == '"'))) ++m_at;
}

bool RuleCallReader::Take(char c) {
  SkipBlanks();
  if (!At(c)) return false;
  ++m_at;
  return true;
}

// On failure neither the position nor `*argument` changes. Blanks around the argument stay for the
// caller to trim.
bool RuleCallReader::ReadUpTo(char c, std::string* argument) {
  const size_t end = Find(c);
  if (end == std::string_view::npos) return false;
  argument->assign(m_text.substr(m_at, end - m_at));
  m_at = end + 1;
  return true;
}

KRVSTATUS RuleCallReader::ReadQuoted(std::string* argument) {
  argument->clear();
  const char* const end = m_text.data() + m_text.size();
  const char* at = m_text.data() + m_at + 1;
  while (at < end && *at != '"') {
    // Stepping onto the escaped character has it appended below, so an escaped quote never meets
    // the loop's end test.
    if (*at == '\\' && at + 1 < end && (at[1] == '\\' || at[1] == '"')) ++at;
    const uint16_t step = CharNext(&at, CharCallRemaining(at, end), NativeCharSetInfo());
    // A step of zero, or one reaching past the end, counts as one byte, which keeps the loop
    // moving and the append inside the text.
    const size_t bytes = step == 0 || static_cast<ptrdiff_t>(step) > end - at ? 1 : step;
    argument->append(at, bytes);
    at += bytes;
  }
  if (at >= end) return MSG_BAD_FORMULA;
  m_at = static_cast<size_t>(at - m_text.data()) + 1;
  return 0;
}

// The position counts from the function's name, so EvaluateRule replaces `*close` + 1 bytes: in
// KRVSearchAll(1;"a") the parenthesis is at 18 and 19 bytes go.
KRVSTATUS RuleCallReader::ReadClose(size_t* close) {
  const size_t end = Find(')');
  if (end == std::string_view::npos || HasArgumentStopChar(m_text.substr(m_at, end - m_at))) return MSG_BAD_FORMULA;
  *close = end;
  m_at = end + 1;
  return 0;
}
