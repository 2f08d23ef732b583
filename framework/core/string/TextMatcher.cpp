// Text matching on ICU's collation-based string search.
#include "core/string/TextMatcher.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

#include <cstdint>

#include "rivov/status.h"

struct CKRVTextMatcher::Engine {
  std::unique_ptr<icu::RuleBasedCollator> collator;
  // Case without accents: the search ignores both, and this one checks each match's case.
  std::unique_ptr<icu::Collator> caseCheck;
  std::unique_ptr<icu::BreakIterator> words;  // null unless whole words are asked for
  icu::UnicodeString pattern;

  // Up to `limit` matches starting at or after `from`, none overlapping another.
  std::vector<TextMatch> Matches(const std::u16string& text, int32_t from, size_t limit) const;
};

namespace {

icu::UnicodeString Alias(const std::u16string& text) {
  return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size()));
}

// Collation strength for the case and accent options: accents are a secondary difference,
// case a tertiary one. Case alone is checked match by match, at its own level.
KRVSTATUS MakeCollators(uint32_t options, CKRVTextMatcher::Engine* engine) {
  UErrorCode status = U_ZERO_ERROR;
  engine->collator.reset(
      dynamic_cast<icu::RuleBasedCollator*>(icu::Collator::createInstance(icu::Locale::getRoot(), status)));
  if (U_FAILURE(status) || !engine->collator) return STATUS_ARGUMENT_INVALID;
  const bool accents = options & TEXT_MATCH_ACCENTS, letterCase = options & TEXT_MATCH_CASE;
  engine->collator->setStrength(accents && letterCase ? icu::Collator::TERTIARY
                                : accents             ? icu::Collator::SECONDARY
                                                      : icu::Collator::PRIMARY);
  if (letterCase && !accents) {
    engine->caseCheck.reset(engine->collator->clone());
    engine->caseCheck->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
  }
  return U_SUCCESS(status) ? 0 : STATUS_ARGUMENT_INVALID;
}

}  // namespace

std::vector<TextMatch> CKRVTextMatcher::Engine::Matches(const std::u16string& text, int32_t from, size_t limit) const {
  std::vector<TextMatch> matches;
  if (from < 0 || from >= static_cast<int32_t>(text.size())) return matches;
  const icu::UnicodeString subject = Alias(text);
  UErrorCode status = U_ZERO_ERROR;
  icu::StringSearch search(pattern, subject, collator.get(), words.get(), status);
  // Checked matches may overlap a refused one, so the search offers overlapping ones.
  if (caseCheck) search.setAttribute(USEARCH_OVERLAP, USEARCH_ON, status);
  int32_t taken = from;
  for (int32_t at = search.following(from, status); U_SUCCESS(status) && at != USEARCH_DONE && matches.size() < limit;
       at = search.next(status)) {
    const int32_t length = search.getMatchedLength();
    if (at < taken) continue;
    if (caseCheck && caseCheck->compare(pattern, subject.tempSubString(at, length), status) != UCOL_EQUAL) continue;
    matches.push_back(TextMatch{at, at + length});
    taken = at + length;
  }
  return matches;
}

CKRVTextMatcher::CKRVTextMatcher(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

CKRVTextMatcher::~CKRVTextMatcher() = default;

KRVSTATUS CKRVTextMatcher::Create(const std::u16string& pattern, uint32_t options,
                                  std::unique_ptr<CKRVTextMatcher>* out) {
  if (pattern.empty()) return STATUS_PATTERN_WITHOUT_EXPRESSION;
  auto engine = std::make_unique<Engine>();
  if (KRVSTATUS status = MakeCollators(options, engine.get())) return status;
  UErrorCode status = U_ZERO_ERROR;
  engine->pattern = icu::UnicodeString(pattern.data(), static_cast<int32_t>(pattern.size()));
  // A pattern that collates as the empty text could only ever match nothing.
  if (engine->collator->compare(engine->pattern, icu::UnicodeString(), status) == UCOL_EQUAL)
    return STATUS_PATTERN_WITHOUT_EXPRESSION;
  if (options & TEXT_MATCH_WHOLE_WORDS)
    engine->words.reset(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return STATUS_ARGUMENT_INVALID;
  out->reset(new CKRVTextMatcher(std::move(engine)));
  return 0;
}

bool CKRVTextMatcher::Find(const std::u16string& text, int32_t from, TextMatch* match) const {
  const std::vector<TextMatch> found = m_engine->Matches(text, from, 1);
  if (found.empty()) return false;
  *match = found.front();
  return true;
}

std::vector<TextMatch> CKRVTextMatcher::FindAll(const std::u16string& text) const {
  return m_engine->Matches(text, 0, SIZE_MAX);
}
