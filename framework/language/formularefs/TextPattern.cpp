// Text patterns on ICU's regular-expression engine over UTF-16.
#include "language/formularefs/TextPattern.h"

#include <unicode/regex.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "rivov/status.h"

namespace {

// Characters with a meaning in an expression; copied with a backslash before them.
constexpr char16_t kSpecial[] = u"$()*+.?[\\]^{|}";

bool IsSpecial(char16_t c) { return c != 0 && std::char_traits<char16_t>::find(kSpecial, 14, c) != nullptr; }

// The expression of a literal or wildcard pattern.
std::u16string BuildExpression(const std::u16string& pattern, int32_t options) {
  const bool wildcards = (options & TEXT_PATTERN_WILDCARDS) != 0;
  std::u16string expression;
  bool quoted = false;
  for (char16_t c : pattern) {
    if (wildcards && !quoted) {
      if (c == u'\\') {
        quoted = true;
        continue;
      }
      if (c == u'*' || c == u'?') {
        expression += c == u'*' ? u"\\w*" : u"\\w";
        continue;
      }
    }
    quoted = false;
    if (IsSpecial(c)) expression += u'\\';
    expression += c;
  }
  return expression;
}

}  // namespace

struct CKRVTextPattern::Expression {
  std::unique_ptr<icu::RegexPattern> pattern;
};

// A search through a text resumes where the last match ended: the text is converted and
// its matcher made once, and the character the search starts at is reached from the last
// one instead of from the start, so a text with many matches is searched in linear time.
struct CKRVTextPattern::Subject {
  std::string bytes;             // the text as given
  std::u16string wide;           // all of it converted
  icu::UnicodeString text;       // over `wide`
  std::unique_ptr<icu::RegexMatcher> matcher;
  uint32_t character = 0;        // a character index reached so far,
  size_t byte = 0;               // its byte offset
  int32_t unit = 0;              // and its UTF-16 offset in `wide`
};

CKRVTextPattern::CKRVTextPattern(int32_t options) : m_options(options) {}

CKRVTextPattern::~CKRVTextPattern() = default;

void CKRVTextPattern::Compile(const std::u16string& expression) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError error{};
  const icu::UnicodeString text(false, expression.data(), static_cast<int32_t>(expression.size()));
  const uint32_t flags = (m_options & TEXT_PATTERN_MATCH_CASE) ? 0 : UREGEX_CASE_INSENSITIVE;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(text, flags, error, status));
  if (U_FAILURE(status) || !compiled) {
    m_expression.reset();
    return;
  }
  m_expression = std::make_unique<Expression>();
  m_expression->pattern = std::move(compiled);
}

std::u16string CKRVTextPattern::ToWide(const char* text, uint16_t length) const {
  if (m_options & TEXT_PATTERN_KEEP_ACCENTS) return TextToWideString(text, length);
  std::vector<uint8_t> folded;
  TranslateText(text, length, TRANSLATE_REMOVE_ACCENTS, folded);
  return TextToWideString(reinterpret_cast<const char*>(folded.data()), static_cast<int32_t>(folded.size()));
}

KRVSTATUS CKRVTextPattern::Find(const char* text, uint16_t length, uint32_t* start, uint32_t* matchStart,
                                uint32_t* matchEnd) const {
  if (!m_expression) return STATUS_PATTERN_WITHOUT_EXPRESSION;
  if (length == 0) return MSG_SEARCH_TEXT_NOT_FOUND;
  std::lock_guard guard(m_subjectLock);
  Subject* subject = m_subject.get();
  if (!subject || subject->bytes.size() != length || std::memcmp(subject->bytes.data(), text, length) != 0) {
    m_subject = std::make_unique<Subject>();
    subject = m_subject.get();
    subject->bytes.assign(text, length);
    subject->wide = ToWide(text, length);
    subject->text.setTo(false, subject->wide.data(), static_cast<int32_t>(subject->wide.size()));
    UErrorCode status = U_ZERO_ERROR;
    subject->matcher.reset(m_expression->pattern->matcher(subject->text, status));
    if (U_FAILURE(status) || !subject->matcher) {
      m_subject.reset();
      return MSG_SEARCH_TEXT_NOT_FOUND;
    }
  }
  if (*start < subject->character) subject->character = 0, subject->byte = 0, subject->unit = 0;
  // Step over the characters from the one reached to `*start`; the whole text stays the
  // subject, so "\A", "\b" and look-behinds see what lies before.
  const char* from = subject->bytes.data() + subject->byte;
  const char* at = from;
  const char* end = subject->bytes.data() + subject->bytes.size();
  for (uint32_t skipped = subject->character; skipped < *start && at < end; ++skipped) {
    const uint16_t step = CharNext(&at, CharCallRemaining(at, end), NativeCharSetInfo());
    if (step == 0) break;
    at += step;
  }
  subject->unit += static_cast<int32_t>(ToWide(from, static_cast<uint16_t>(at - from)).size());
  subject->byte = static_cast<size_t>(at - subject->bytes.data());
  subject->character = *start;
  if (at >= end) return MSG_SEARCH_TEXT_NOT_FOUND;
  UErrorCode status = U_ZERO_ERROR;
  icu::RegexMatcher& matcher = *subject->matcher;
  if (!matcher.find(subject->unit, status) || U_FAILURE(status)) return MSG_SEARCH_TEXT_NOT_FOUND;
  const int32_t first = matcher.start(status) - subject->unit;
  const int32_t last = matcher.end(status) - subject->unit;
  *matchStart = *start + static_cast<uint32_t>(first);
  *matchEnd = *start + static_cast<uint32_t>(last);
  *start = last > first ? *matchEnd : *matchStart + 1;
  return 0;
}

std::unique_ptr<CKRVTextPattern> WildcardToRegex(const char* pattern, uint16_t length, int32_t options) {
  auto result = std::make_unique<CKRVTextPattern>(options);
  if (length == TEXT_PATTERN_NUL_TERMINATED) length = static_cast<uint16_t>(std::strlen(pattern));
  const std::u16string wide = result->ToWide(pattern, length);
  std::u16string expression = (options & TEXT_PATTERN_EXPRESSION) ? wide : BuildExpression(wide, options);
  if (options & TEXT_PATTERN_WHOLE_WORDS) expression = u"\\b" + expression + u"\\b";
  result->Compile(expression);
  return result;
}
