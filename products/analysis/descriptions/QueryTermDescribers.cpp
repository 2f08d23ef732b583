// The query-term describers.
#include "descriptions/QueryTermDescribers.h"

#include <cstdio>
#include <cstring>

#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "descriptions/DescriptionMessageIds.h"
#include "descriptions/ItemValueText.h"
#include "descriptions/RecordDescription.h"
#include "items/FormatMessageText.h"
#include "richtext/records/ActionQueryLayout.h"
#include "richtext/records/CDRecord.h"
#include "rivov/ods.h"
#include "rivov/textlist.h"

namespace {

// Text-term flags: all words, any word (also the choice when neither is set).
enum : uint32_t { TERM_ALL_WORDS = 0x4, TERM_ANY_WORD = 0x8 };
// Field-term operators with a text of their own.
enum : uint16_t { FIELD_CONTAINS = 7, FIELD_NOT_CONTAINS = 12 };
// The field whose date terms are on the modification date.
constexpr char REVISION_DATE_FIELD[] = "_RevisionDate";

// A zero length gives an empty string without touching `bytes`, so the pointer need not be valid
// then.
CKRVString TextOfRecord(const uint8_t* bytes, uint32_t length) {
  return length ? CKRVString(reinterpret_cast<const char*>(bytes), length) : CKRVString();
}

// The text term's title: the short forms of the first two words, the join word between
// them, and the join word and "..." once for any further word.
CKRVString TextTermTitle(const CKRVString (&words)[QUERY_TERM_COUNT], const CKRVString& join) {
  CKRVString title = ShortForm(words[0]);
  if (!words[1].IsEmpty()) {
    title.Append(join);
    title.Append(ShortForm(words[1]));
  }
  // The loop stops at the first non-empty word past the second, so one "..." stands for all the
  // rest. Words "a", "b", "c", "d" with join J give a J b J ..., and with an empty second word the
  // title is a J ....
  for (size_t k = 2; k < QUERY_TERM_COUNT; ++k) {
    if (words[k].IsEmpty()) continue;
    title.Append(join);
    title.Append(CKRVString("..."));
    break;
  }
  return title;
}

// A field term: its fixed part, field name and value.
struct FieldTerm {
  CKRVString name;
  CKRVString value;
};
// Moves the term's cursor over the name and then the value, so it may be called once per term and
// before any later part is read. If either does not fit, it comes back empty and the term is
// incomplete: the caller's title is still written, but its lines are dropped.
FieldTerm ReadFieldTerm(RecordDescription& term) {
  FieldTerm field;
  if (term.Text(term.Fixed().Word(QUERY_FIELD_NAME_LENGTH), &field.name))
    term.Text(term.Fixed().Word(QUERY_FIELD_VALUE_LENGTH), &field.value);
  return field;
}

// Only two operators have a text here; every other value gives the unknown-operator text. Date
// terms do not come this way, as DateLineText looks their operators up in kDateLines.
CKRVString FieldOperatorText(uint16_t op) {
  if (op == FIELD_CONTAINS) return MessageText(MSG_DESC_CONTAINS);
  return MessageText(op == FIELD_NOT_CONTAINS ? MSG_DESC_NOT_CONTAINS : MSG_DESC_UNKNOWN_OPERATOR);
}

// Date lines by operator: the message, and what fills it (the first date appended, both
// dates, or the days).
enum class DateFill { FirstDate, BothDates, Days };
struct DateLine {
  uint16_t op;
  KRVSTATUS message;
  DateFill fill;
};
// Operators 7 and 12 are absent because they are the contains pair of FieldOperatorText. Each
// operator may appear once only: the search in DateLineText runs to the end, so a later duplicate
// would win.
const DateLine kDateLines[] = {
    {1, MSG_DESC_DATE_AFTER, DateFill::FirstDate},      {2, MSG_DESC_DATE_BEFORE, DateFill::FirstDate},
    {3, MSG_DESC_DATE_NOT_ON, DateFill::FirstDate},     {4, MSG_DESC_DATE_BETWEEN, DateFill::BothDates},
    {5, MSG_DESC_DATE_NOT_BETWEEN, DateFill::BothDates}, {6, MSG_DESC_DATE_ON, DateFill::FirstDate},
    {8, MSG_DESC_DATE_LAST_DAYS, DateFill::Days},       {9, MSG_DESC_DATE_NEXT_DAYS, DateFill::Days},
    {10, MSG_DESC_DATE_OLDER, DateFill::Days},          {11, MSG_DESC_DATE_AFTER_NEXT, DateFill::Days},
};

// The date is copied only when it lies wholly inside the fixed part; otherwise the zeroed TIMEDATE
// is formatted. The copy by memcpy avoids any need for the field to be aligned.
CKRVString TimeTextAt(const RecordFixedPart& part, uint16_t offset) {
  TIMEDATE time{};
  if (offset + sizeof time <= part.GetLength()) std::memcpy(&time, part.GetBytes() + offset, sizeof time);
  CKRVString text;
  AppendTimeText(time, &text);
  return text;
}

CKRVString DateLineText(const RecordFixedPart& part) {
  const uint16_t op = part.Word(QUERY_FIELD_OPERATOR);
  const DateLine* line = nullptr;
  for (const DateLine& entry : kDateLines)
    if (entry.op == op) line = &entry;
  // This return also guards the switch below, which uses `line` without a further test.
  if (!line) return MessageText(MSG_DESC_UNKNOWN_OPERATOR);
  CKRVString text;
  switch (line->fill) {
    case DateFill::FirstDate:
      // These messages have no place for the date, so it is appended after the text.
      text = MessageText(line->message);
      text.Append(TimeTextAt(part, QUERY_FIELD_DATE1));
      break;
    case DateFill::BothDates:
      // Both time texts are temporaries that live until the end of this full expression. Keeping
      // their GetText pointers in variables for a later call would leave them dangling.
      FormatMessageString(line->message, &text, TimeTextAt(part, QUERY_FIELD_DATE1).GetText(),
                          TimeTextAt(part, QUERY_FIELD_DATE2).GetText());
      break;
    case DateFill::Days: {
      // Stays 0 when the number does not lie wholly inside the fixed part, and the line then shows
      // "0".
      double days = 0;
      if (QUERY_FIELD_NUMBER1 + sizeof days <= part.GetLength())
        std::memcpy(&days, part.GetBytes() + QUERY_FIELD_NUMBER1, sizeof days);
      char number[512];  // "%.0f" of the largest double needs 310
      // Prints the double without decimals, so 30.0 is shown as "30".
      std::snprintf(number, sizeof number, "%.0f", days);
      FormatMessageString(line->message, &text, number);
      break;
    }
  }
  return text;
}

}  // namespace

void CQORDQueryTextTerm::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_TEXT_TERM);
  const uint32_t flags = term.Fixed().Dword(QUERY_FLAGS);
  CKRVString words[QUERY_TERM_COUNT];
  size_t read = 0;
  // `read` counts the words actually taken, so after an early stop it still bounds the listing
  // below. The lengths are consecutive dwords: the third word's is at QUERY_TERM_LENGTHS + 8. If
  // the fixed part was not read, no word is tried.
  for (; read < QUERY_TERM_COUNT && term.IsComplete(); ++read) {
    const uint8_t* bytes = nullptr;
    const uint32_t length = term.Fixed().Dword(static_cast<uint16_t>(QUERY_TERM_LENGTHS + 4 * read));
    // Take is called on the cursor itself, so a word that does not fit ends the loop without
    // marking the term incomplete. That is why the lines for the words before it are still kept.
    if (!term.Cursor().Take(length, &bytes)) break;
    words[read] = TextOfRecord(bytes, length);
  }
  // A copied term is shown by its first word alone, uncut, as the title, and the word list is
  // skipped.
  if (flags & QUERY_TERM_COPIED) {
    term.SetTitle(words[0]);
    if (read > 0) term.AddPlainLine(CKRVString(DESCRIPTION_NO_INFORMATION));
    return term.Write(builder);
  }
  // Only the all-words bit decides: flags 0x4 and 0xC give "all", 0x8 and 0 give "any". The same
  // choice sets both the join word in the title and the first line.
  const bool all = flags & TERM_ALL_WORDS;
  term.SetTitle(TextTermTitle(words, MessageText(all ? MSG_DESC_JOIN_AND : MSG_DESC_JOIN_BLANK)));
  CKRVString first;
  FormatMessageString(MSG_DESC_WORDS_BELOW, &first, MessageText(all ? MSG_DESC_ALL : MSG_DESC_ANY).GetText());
  term.AddLine(first);
  for (size_t k = 0; k < read; ++k) {
    // An empty word is skipped but keeps its place in the numbering, so when only the first and
    // third are filled the lines start with "1 " and "3 ".
    if (words[k].IsEmpty()) continue;
    char number[16];
    std::snprintf(number, sizeof number, "%d ", static_cast<int>(k + 1));
    term.AddPlainLine(CKRVString::Concat(CKRVString(number), words[k]));
  }
  term.Write(builder);
}

void CQORDQueryByField::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_BY_FIELD);
  const FieldTerm field = ReadFieldTerm(term);
  // The message is formatted straight into the title, which is written even if the value did not
  // fit; the line below is dropped in that case.
  FormatMessageString(MSG_DESC_QUERY_BY_FIELD, &term.Title(), field.name.GetText());
  CKRVString line;
  FormatMessageString(MSG_DESC_FIELD_LINE, &line, field.name.GetText(),
                      FieldOperatorText(term.Fixed().Word(QUERY_FIELD_OPERATOR)).GetText(), field.value.GetText());
  term.AddLine(line);
  term.Write(builder);
}

void CQORDQueryByAuthor::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_BY_FIELD);
  const FieldTerm field = ReadFieldTerm(term);
  // The title carries the value cut by ShortForm, while the line below shows it in full. The field
  // name is not shown, but it had to be read to bring the cursor to the value.
  FormatMessageString(MSG_DESC_QUERY_BY_AUTHOR, &term.Title(), ShortForm(field.value).GetText());
  CKRVString line;
  FormatMessageString(MSG_DESC_AUTHOR_LINE, &line, FieldOperatorText(term.Fixed().Word(QUERY_FIELD_OPERATOR)).GetText(),
                      field.value.GetText());
  term.AddLine(line);
  term.Write(builder);
}

void CQORDQueryByDate::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_BY_FIELD);
  const FieldTerm field = ReadFieldTerm(term);
  // The size of the array counts its closing zero, so 1 is subtracted to compare the 13 characters
  // only. Case is ignored, and any other field name, an empty one included, is titled as the
  // creation date.
  const bool modified = SameText(field.name, static_cast<uint32_t>(field.name.GetLength()), REVISION_DATE_FIELD,
                                 sizeof REVISION_DATE_FIELD - 1, COMPARE_TEXT_NOCASE);
  term.SetTitle(MessageText(modified ? MSG_DESC_DATE_MODIFIED : MSG_DESC_DATE_CREATED));
  // The dates and days come from the fixed part, not from the value text. The line still depends
  // on ReadFieldTerm, because a name or value that did not fit makes AddLine drop it.
  term.AddLine(DateLineText(term.Fixed()));
  term.Write(builder);
}

void CQORDQueryByForm::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_BY_FORM);
  term.SetTitle(MessageText(MSG_DESC_QUERY_BY_FORM));
  const uint16_t count = term.Fixed().Word(QUERY_FORM_ENTRY_COUNT);
  for (uint16_t k = 0; k < count && term.IsComplete(); ++k) {
    FieldCondition condition;
    // On failure the cursor has not moved, so going on would read the same entry again. Marking
    // the term incomplete ends the loop at its next test.
    if (!ReadFieldCondition(term.Cursor(), &condition)) term.MarkIncomplete();
    // An entry without value text is not listed, but the cursor has already passed it, so the next
    // entry is read from the right place.
    if (condition.value.IsEmpty()) continue;
    CKRVString line;
    FormatMessageText(MSG_DESC_FORM_FIELD_LINE, &line, condition.name.GetText(), condition.value.GetText());
    term.AddLine(line);
  }
  CKRVString form;
  // The form name follows the entries, so it can be read only after all of them were passed. After
  // a failed entry Text takes nothing, and the form line is dropped as well.
  term.Text(term.Fixed().Word(QUERY_FORM_NAME_LENGTH), &form);
  CKRVString line;
  FormatMessageText(MSG_DESC_FORM_LINE, &line, form.GetText());
  term.AddLine(line);
  term.Write(builder);
}

void CQORDQueryByFolder::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_BY_FOLDER);
  CKRVString folder;
  term.Text(term.Fixed().Word(QUERY_FOLDER_NAME_LENGTH), &folder);
  FormatMessageString(MSG_DESC_IN_FOLDER, &term.Title(), folder.GetText());
  // The title doubles as the only line. If the folder name does not fit, the section is left with
  // just a title whose name is empty.
  term.AddLine(term.Title());
  term.Write(builder);
}

void CQORDQueryUsesForm::Describe(IKRVRichTextField* builder) {
  RecordDescription term(Record(), ODS_QUERY_USES_FORM);
  CKRVRecordReader& cursor = term.Cursor();
  const uint32_t remaining = cursor.GetRemaining();
  const void* list = cursor.GetCursor();
  // The list fills the rest of the record and must pass ListCheck against the bytes left before
  // its count or entries are used. With nothing left the check is skipped and the term stays
  // complete, so the no-information line below can still appear.
  if (remaining > 0 && ListCheck(list, 0, remaining) != NOERROR) term.MarkIncomplete();
  const uint16_t count = term.IsComplete() && remaining > 0 ? ListEntryCount(list, 0) : 0;
  CKRVString first;
  for (uint16_t k = 0; k < count; ++k) {
    const char* text = nullptr;
    uint16_t length = 0;
    // An entry that cannot be fetched is passed over, but it still counts in `count`.
    if (ListEntryGet(list, 0, k, &text, &length) != NOERROR) continue;
    const CKRVString form = TextOfRecord(reinterpret_cast<const uint8_t*>(text), length);
    if (k == 0) first = form;
    term.AddPlainLine(form);
  }
  // The title names the first form only: a list of "A", "B" and "C" fills it with "A,...", while
  // the lines show all three.
  if (count > 1) first.Append(CKRVString(",..."));
  FormatMessageString(MSG_DESC_USES_FORM, &term.Title(), first.GetText());
  // After a failed ListCheck the count is 0 too, but the term is incomplete then, so this line is
  // dropped and only the title is written.
  if (count == 0) term.AddPlainLine(CKRVString(DESCRIPTION_NO_INFORMATION));
  term.Write(builder);
}
