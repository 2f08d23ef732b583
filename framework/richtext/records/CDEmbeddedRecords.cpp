// Rewrites of the embedded-element and action-extension records: each a table of parts.
#include "richtext/records/CDEmbeddedRecords.h"

#include <iterator>

#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {

// Location codes of the location path (the system's location words).
constexpr int32_t kLocationEmbeddedView = 29;     // "Embedded View"
constexpr int32_t kLocationGroupSchedule = 31;    // "Embedded Group Schedule"
// Entered for the extra-info record only; the calendar, edit and action-extension records below
// push no entry and are offered under whatever the path already holds.
constexpr int32_t kLocationEmbeddedElement = 95;  // "Embedded Element"

// Offsets of consecutive length words.
constexpr uint16_t At(uint16_t first, uint16_t index) { return static_cast<uint16_t>(first + 2 * index); }

constexpr RawPart kViewParts[] = {{EMBEDDED_VIEW_RESTRICT_LENGTH, 34, TEXT_PART_FORMULA}};  // "Restrict formula"
// The rows follow the length words, not the detail kinds, which is why 31 comes last. The fourth
// word stands 6 bytes after the first.
constexpr RawPart kScheduleParts[] = {
    {At(EMBEDDED_SCHEDULE_LENGTHS, 0), 29, TEXT_PART_TEXT},     // "Target Frame"
    {At(EMBEDDED_SCHEDULE_LENGTHS, 1), 32, TEXT_PART_FORMULA},  // "Start Time Formula"
    {At(EMBEDDED_SCHEDULE_LENGTHS, 2), 33, TEXT_PART_FORMULA},  // "Duration Formula"
    {At(EMBEDDED_SCHEDULE_LENGTHS, 3), 31, TEXT_PART_FORMULA},  // "Requested Formula"
};
constexpr RawPart kExtraInfoParts[] = {{EXTRA_INFO_NAME_LENGTH, 8, TEXT_PART_TEXT}};  // "Name"
constexpr RawPart kCalendarParts[] = {{CALENDAR_TARGET_LENGTH, 14, TEXT_PART_TEXT}};  // "Target frame"
constexpr RawPart kEditParts[] = {{EDIT_NAME_LENGTH, 8, TEXT_PART_TEXT}};              // "Name"
// Here too the kinds are out of numeric order (97 before 96); sorting the rows would pair lengths
// with the wrong names.
constexpr RawPart kActionExtParts[] = {
    {At(ACTION_EXT_LENGTHS, 0), 95, TEXT_PART_FORMULA},  // "Control Formula"
    {At(ACTION_EXT_LENGTHS, 1), 97, TEXT_PART_FORMULA},  // "Label Formula"
    {At(ACTION_EXT_LENGTHS, 2), 96, TEXT_PART_FORMULA},  // "Parent Formula"
    {At(ACTION_EXT_LENGTHS, 3), 98, TEXT_PART_TEXT},     // "Composite Action ID Name"
};

// The schedule's parts in stored order; the three titles take their kind from the flags.
constexpr int32_t kScheduleDetailKinds[] = {118, 117, 116, 115, 114, 113, 112, 111, 110, 109, 108, 107, 106, 105, 119};
// Indexes into kScheduleDetailKinds, which must move with it if an entry is inserted: 7 is detail
// 111, and the three titles from 8 on are details 110, 109 and 108.
constexpr size_t kScheduleName = 7;
constexpr size_t kScheduleTopTitle = 8;

// Fills one row for each detail kind; the array reference makes the compiler reject a table of
// another size. It runs before RewriteRawRecord has seen the record, so it must cope with a short
// one by itself.
void BuildScheduleParts(const uint8_t* bytes, uint16_t length, RawPart (&parts)[std::size(kScheduleDetailKinds)]) {
  // A record that ends before the flag word counts as having no flags, which makes all three
  // titles text.
  const uint16_t titleFlags =
      length >= SCHEDULE_EXT_TITLE_FLAGS + 2 ? ReadLittleWord(bytes + SCHEDULE_EXT_TITLE_FLAGS) : 0;
  for (size_t i = 0; i < std::size(parts); ++i) {
    int32_t kind = TEXT_PART_FORMULA;
    if (i == kScheduleName) kind = TEXT_PART_TEXT;
    // Bits 0 to 2 belong to the titles in order: flags of 0x0005 make rows 8 and 10 formulas and
    // leave row 9 text. The lower bound also keeps the unsigned subtraction in the shift from
    // wrapping.
    if (i >= kScheduleTopTitle && i < kScheduleTopTitle + 3)
      kind = (titleFlags & (1u << (i - kScheduleTopTitle))) ? TEXT_PART_FORMULA : TEXT_PART_TEXT;
    parts[i] = {At(SCHEDULE_EXT_LENGTHS, static_cast<uint16_t>(i)), kScheduleDetailKinds[i], kind};
  }
}

}  // namespace

KRVSTATUS CKRVCDEmbeddedView::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  EnterTransientLocation(path, kLocationEmbeddedView);
  return RewriteRawRecord(ODS_EMBEDDED_VIEW, nullptr, 0, kViewParts, std::size(kViewParts), flags, out, path,
                          callback, userData);
}

KRVSTATUS CKRVCDEmbeddedSchedule::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                          TextRewriteCallback callback, void* userData) {
  // CKRVCDEmbeddedSchedExt looks for this very code on top of the path, so the two must go on
  // using the same constant.
  EnterTransientLocation(path, kLocationGroupSchedule);
  return RewriteRawRecord(ODS_EMBEDDED_SCHEDULE, nullptr, 0, kScheduleParts, std::size(kScheduleParts), flags, out,
                          path, callback, userData);
}

KRVSTATUS CKRVCDEmbeddedExtraInfo::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                           TextRewriteCallback callback, void* userData) {
  // Both checks come before the entry is pushed, so a damaged record is copied without entering a
  // location of its own. Nothing has been written yet, so the current end of the buffer is the
  // record's start.
  const uint16_t fixedLength = OwnOdsLength(ODS_EMBEDDED_EXTRA_INFO);
  if (GetLength() < fixedLength) return CopyDamaged(out, out->GetUsed(), path, STATUS_RECORD_TOO_SHORT);
  // The fixed part and the name must fit the length word stored at offset 2: if the fixed part
  // took 20 bytes, a name of 12 would need a stored length of at least 32.
  if (fixedLength + StoredWord(GetData(), GetLength(), EXTRA_INFO_NAME_LENGTH) > StoredWord(GetData(), GetLength(), 2))
    return CopyDamaged(out, out->GetUsed(), path, STATUS_RECORD_PAST_END);
  EnterTransientLocation(path, kLocationEmbeddedElement);
  return RewriteRawRecord(ODS_EMBEDDED_EXTRA_INFO, nullptr, 0, kExtraInfoParts, std::size(kExtraInfoParts), flags,
                          out, path, callback, userData);
}

KRVSTATUS CKRVCDEmbeddedCalender::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                          TextRewriteCallback callback, void* userData) {
  return RewriteRawRecord(ODS_EMBEDDED_CALENDAR, nullptr, 0, kCalendarParts, std::size(kCalendarParts), flags, out,
                          path, callback, userData);
}

KRVSTATUS CKRVCDEmbeddedEdit::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData) {
  return RewriteRawRecord(ODS_EMBEDDED_EDIT, nullptr, 0, kEditParts, std::size(kEditParts), flags, out, path,
                          callback, userData);
}

KRVSTATUS CKRVCDActionExt::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData) {
  return RewriteRawRecord(ODS_ACTION_EXT, nullptr, 0, kActionExtParts, std::size(kActionExtParts), flags, out, path,
                          callback, userData);
}

KRVSTATUS CKRVCDEmbeddedSchedExt::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                          TextRewriteCallback callback, void* userData) {
  // When the schedule's entry is still on top it stays, and the extension's parts are offered
  // below it; any other top entry makes the path unwind first. The depth test must come before
  // GetEntry, since depth minus one has no meaning on an empty path.
  if (path && path->GetDepth() > 0 && path->GetEntry(path->GetDepth() - 1).code != kLocationGroupSchedule)
    path->Unwind();
  // Built for each record because the title rows depend on its flags; it has to outlive the
  // RewriteRawRecord call, which gets only a pointer and a count.
  RawPart parts[std::size(kScheduleDetailKinds)];
  BuildScheduleParts(GetData(), GetLength(), parts);
  return RewriteRawRecord(ODS_EMBEDDED_SCHEDULE_EXT, nullptr, 0, parts, std::size(parts), flags, out, path, callback,
                          userData);
}
