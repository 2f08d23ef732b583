// Lookups into views (@DbLookup, @DbColumn): outside lookup mode they name the view; in
// lookup mode they read the value from the view's collection.
#include <cstring>

#include "core/string/LmbcsText.h"
#include "design/formula/FormulaLayout.h"
#include "language/formularefs/FunctionCall.h"
#include "design/references/DesignReference.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/names.h"
#include "rivov/view.h"

namespace {

// The size of a field's text read from an entry summary.
constexpr uint16_t kSummaryTextSize = 1024;

// A lookup into the platform's own databases: an empty class, ";...", "rivov;..." or "rivov".
bool IsPlatformClass(const FormulaValue& classValue) {
  // A class whose content is open reads as "Unavailable" or "Compute required" and therefore does
  // not count as the platform's.
  CKRVString text;
  classValue.ToText(&text);
  const CKRVString lower = text.ToLower();
  const std::string view = lower.GetText();
  return view.empty() || view[0] == ';' || view.rfind("rivov;", 0) == 0 ||
         CompareText(lower, static_cast<uint32_t>(lower.GetLength()), "rivov", 5, COMPARE_TEXT_NOCASE) == 0;
}

// Owners of what a lookup opens.
struct OpenDatabase {
  // Closes the handle only when this lookup opened it; the collector's own database is borrowed
  // and must stay open.
  DBHANDLE handle = NULLHANDLE;
  bool owned = false;
  ~OpenDatabase() {
    if (owned) DbClose(handle);
  }
};
struct OpenCollection {
  HCOLLECTION handle = 0;
  ~OpenCollection() {
    if (handle) CollectionClose(handle);
  }
};
struct LockedBuffer {
  DHANDLE handle = NULLHANDLE;
  const uint8_t* bytes = nullptr;
  // Takes over the handle: the destructor unlocks the memory and then frees it. A null handle
  // gives null bytes and needs no release.
  explicit LockedBuffer(DHANDLE h) : handle(h), bytes(h ? static_cast<const uint8_t*>(MemLock(h)) : nullptr) {}
  ~LockedBuffer() {
    if (handle) {
      MemUnlock(handle);
      MemFree(handle);
    }
  }
};

// The key record of one part of the key list; false when it exceeds the platform's limit.
bool BuildKeyRecord(const FormulaValue& keys, int part, std::vector<uint8_t>* record) {
  const TextListPart entries(keys, part);
  // The size is worked out first, so nothing is built for a key over the limit. Each entry takes 4
  // bytes in the table and 2 for its type before the text: the single key "abc" makes 4 + 4 + 5 =
  // 13 bytes.
  size_t total = 4 + 4u * entries.Count();
  for (uint16_t i = 0; i < entries.Count(); ++i) total += entries.Entry(i).size() + 2;
  if (total > COLLECTION_KEY_MAX) return false;
  record->assign(4 + 4u * entries.Count(), 0);
  WriteLittleWord(record->data(), static_cast<uint16_t>(total));
  WriteLittleWord(record->data() + 2, entries.Count());
  for (uint16_t i = 0; i < entries.Count(); ++i) {
    const std::string entry = entries.Entry(i);
    // The length counts the type word too. The other word of the pair, at 4 + 4i, stays zero;
    // GetSummaryColumnValue reads the same layout, with the name's length in that place.
    WriteLittleWord(record->data() + 6 + 4u * i, static_cast<uint16_t>(entry.size() + 2));
    const size_t at = record->size();
    record->resize(at + 2);
    WriteLittleWord(record->data() + at, TYPE_TEXT);
    record->insert(record->end(), entry.begin(), entry.end());
  }
  return true;
}

// Tries each alternative of database, view and key in nested loops: Run opens the databases,
// LookInView the view's collection, ReadFrom fetches entries and TakeValues stores what it finds
// in *m_out. A later find replaces an earlier one, and m_status holds the outcome of the latest
// step rather than the first failure. Null keys mean that the view is read from its first entry.
// Keys, columns and output are only referred to and must outlive the object.
class ViewLookup {
 public:
  ViewLookup(ReferenceCollector* collector, const FormulaValue* keys, const FormulaValue& columns, bool byColumn,
             std::unique_ptr<FormulaValue>* out)
      : m_collector(collector), m_keys(keys), m_columns(columns), m_byColumn(byColumn), m_out(out) {}

  KRVSTATUS Run(const FormulaValue& databases, const FormulaValue& views);

 private:
  void LookInView(DBHANDLE database, const std::string& viewName);
  void ReadFrom(HCOLLECTION collection, COLLECTIONPOSITION position);
  void TakeValues(const uint8_t* summary, uint32_t length);

  ReferenceCollector* m_collector;
  const FormulaValue* m_keys;
  const FormulaValue& m_columns;
  bool m_byColumn;
  std::unique_ptr<FormulaValue>* m_out;
  KRVSTATUS m_status = 0;
};

KRVSTATUS ViewLookup::Run(const FormulaValue& databases, const FormulaValue& views) {
  CKRVString server, path;
  for (size_t d = 0; d < databases.GetPartCount(); ++d) {
    GetServerAndDatabase(databases, static_cast<int>(d), &server, &path);
    // Declared inside the loop, so a database opened here is closed before the next one is tried.
    OpenDatabase database;
    if (!path.IsEmpty()) {
      char network[NETWORK_PATH_BUFFER_SIZE] = {};
      m_status = PathBuildNetwork("", server, path, network, sizeof network);
      if (m_status == 0) m_status = DbOpenByPath(network, &database.handle);
      // A database that cannot be opened is passed over and the remaining ones are still tried.
      if (m_status != 0) continue;
      database.owned = true;
    } else {
      if (m_status != 0) continue;
      // An empty path means the database the collector works on; `owned` stays false so that it is
      // not closed.
      database.handle = m_collector->database;
    }
    // Only the first entry of each part is taken as the view's name.
    for (size_t v = 0; v < views.GetPartCount(); ++v) LookInView(database.handle, TextListPart(views, static_cast<int>(v)).Entry(0));
  }
  return m_status;
}

void ViewLookup::LookInView(DBHANDLE database, const std::string& viewName) {
  NOTEID viewId = 0;
  OpenCollection collection;
  m_status = DesignNoteFind(database, viewName.c_str(), NOTE_CLASS_VIEW, &viewId);
  if (m_status == 0)
    m_status = CollectionOpen(database, database, viewId, 0, NULLHANDLE, &collection.handle, nullptr, nullptr, nullptr,
                              nullptr);
  // The caller goes on with its next view; the collection's owner closes whatever was opened.
  if (m_status != 0) return;
  // Without keys the reading starts at position 1, the first entry of the top level.
  if (!m_keys) {
    COLLECTIONPOSITION first{};
    first.Tumbler[0] = 1;
    ReadFrom(collection.handle, first);
    return;
  }
  for (size_t k = 0; k < m_keys->GetPartCount(); ++k) {
    std::vector<uint8_t> key;
    if (!BuildKeyRecord(*m_keys, static_cast<int>(k), &key)) {
      // An oversized key does not end the search; the next alternative is still tried.
      m_status = STATUS_COLLECTION_KEY_INVALID;
      continue;
    }
    COLLECTIONPOSITION position{};
    uint32_t matches = 0;
    m_status = CollectionFindByKey(collection.handle, key.data(), 0, &position, &matches);
    if (m_status == 0) ReadFrom(collection.handle, position);
  }
}

void ViewLookup::ReadFrom(HCOLLECTION collection, COLLECTIONPOSITION position) {
  uint16_t signals = 0;
  uint16_t skipNavigator = NAVIGATE_CURRENT;
  do {
    DHANDLE handle = NULLHANDLE;
    uint32_t length = 0, returned = 0;
    m_status = CollectionRead(collection, &position, skipNavigator, 0, NAVIGATE_NEXT, COLLECTION_ALL, READ_MASK_SUMMARY,
                              &handle, &length, nullptr, &returned, &signals);
    skipNavigator = NAVIGATE_NEXT;
    // Takes the handle before the status is checked, so the memory is released on the early return
    // as well.
    const LockedBuffer buffer(handle);
    if (m_status != 0) return;
    // A read may return no entries and no buffer, in which case there is nothing to take.
    if (buffer.bytes && returned > 0) TakeValues(buffer.bytes, length);
  } while (signals & SIGNAL_MORE_TO_DO);
}

// The value of each asked column or field in the first entry's summary; each replaces the
// one before.
void ViewLookup::TakeValues(const uint8_t* summary, uint32_t length) {
  for (size_t c = 0; c < m_columns.GetPartCount(); ++c) {
    if (m_byColumn) {
      const NumberListPart column(m_columns, static_cast<int>(c));
      // Number does not check its index, so a part without single numbers must be passed over
      // here.
      if (column.Singles()) GetSummaryColumnValue(summary, length, static_cast<int32_t>(column.Number(0)), m_out);
      continue;
    }
    const std::string field = TextListPart(m_columns, static_cast<int>(c)).Entry(0);
    char text[kSummaryTextSize] = {};
    // When the field is not found, the value from an earlier column or entry stays in place.
    if (SummaryValueGetText(summary, field.c_str(), text, sizeof text))
      *m_out = FormulaValue::Make(TYPE_TEXT, text, static_cast<uint16_t>(std::strlen(text)));
  }
}

// @DbColumn and @DbLookup in lookup mode.
KRVSTATUS LookUp(const FunctionCall& call, const FormulaValue& databases, const FormulaValue& views,
                 std::unique_ptr<FormulaValue>* out) {
  // Arguments are requested by position, so the class, database and view have to be asked for
  // again to reach those behind them; their values arrive through the parameters.
  const FormulaValue *ignored[3] = {}, *keys = nullptr, *names = nullptr;
  if (call.Code() == FORMULA_FN_DBCOLUMN) {
    if (KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &ignored[0]}, {TYPE_TEXT_LIST, &ignored[1]},
                                           {TYPE_TEXT_LIST, &ignored[2]}, {TYPE_NUMBER_RANGE, &names}}))
      return status;
    // @DbColumn has no key argument, so null keys select reading from the first entry, and its
    // last argument is always a column number.
    return LookupViewValues(call.collector, databases, views, nullptr, *names, true, out);
  }
  KRVSTATUS status = call.Arguments({{TYPE_TEXT_LIST, &ignored[0]}, {TYPE_TEXT_LIST, &ignored[1]},
                                     {TYPE_TEXT_LIST, &ignored[2]}, {TYPE_TEXT_LIST, &keys}, {TYPE_TEXT_LIST, &names}});
  bool byColumn = false;
  // The last argument of @DbLookup may be a field name or a column number. The text form is tried
  // first; any failure leads to a second request for a number, whose status is the one returned.
  if (status != 0) {
    status = call.Arguments({{TYPE_TEXT_LIST, &ignored[0]}, {TYPE_TEXT_LIST, &ignored[1]},
                             {TYPE_TEXT_LIST, &ignored[2]}, {TYPE_TEXT_LIST, &keys}, {TYPE_NUMBER_RANGE, &names}});
    byColumn = true;
  }
  if (status) return status;
  return LookupViewValues(call.collector, databases, views, keys, *names, byColumn, out);
}

}  // namespace

KRVSTATUS LookupViewValues(ReferenceCollector* collector, const FormulaValue& databases, const FormulaValue& views,
                           const FormulaValue* keys, const FormulaValue& columns, bool byColumn,
                           std::unique_ptr<FormulaValue>* out) {
  return ViewLookup(collector, keys, columns, byColumn, out).Run(databases, views);
}

KRVSTATUS GetSummaryColumnValue(const uint8_t* summary, uint32_t length, int32_t column,
                                std::unique_ptr<FormulaValue>* out) {
  if (length < 4) return 0;
  const uint16_t count = ReadLittleWord(summary + 2);
  if (column < 1) column = 1;
  // The table of name and value lengths must fit before it is read; a column beyond the count
  // leaves *out as it was.
  if (count < column || 4u + 4u * count > length) return 0;
  uint32_t at = 4u + 4u * count;
  // Entries have no offsets of their own, so each earlier one must be stepped over. With two
  // entries the data starts at 12; if the first has no name and a 5-byte value, the second starts
  // at 17.
  for (int32_t i = 0; i < column; ++i) {
    const uint16_t nameLength = ReadLittleWord(summary + 4 + 4 * i);
    const uint16_t valueLength = ReadLittleWord(summary + 6 + 4 * i);
    // Checked for each entry passed, so a damaged length ends the walk before it leads outside the
    // summary.
    if (at + nameLength + valueLength > length) return 0;
    if (i == column - 1 && valueLength >= 2) {
      // The value starts with its type word. Append then turns a single text, number or time into
      // a one-entry list, the form the list readers expect.
      const uint8_t* value = summary + at + nameLength;
      *out = FormulaValue::Make(FORMULA_VALUE_UNAVAILABLE);
      (*out)->Append(ReadLittleWord(value), value + 2, static_cast<uint16_t>(valueLength - 2));
    }
    at += nameLength + valueLength;
  }
  return 0;
}

KRVSTATUS EvaluateLookup(const FunctionCall& call, std::unique_ptr<FormulaValue>* out) {
  const FormulaValue *classValue = nullptr, *databases = nullptr, *views = nullptr;
  if (KRVSTATUS status =
          call.Arguments({{TYPE_TEXT_LIST, &classValue}, {TYPE_TEXT_LIST, &databases}, {TYPE_TEXT_LIST, &views}}))
    return status;
  // Lookups of another class succeed without a result: *out is left untouched.
  if (!IsPlatformClass(*classValue)) return 0;
  // Outside lookup mode only the references to the views are recorded; no view is opened and *out
  // is not set.
  if (!call.collector->lookupMode) return AddReferencesFromLists(databases, views, DESIGN_KIND_VIEW, call.collector);
  return LookUp(call, *databases, *views, out);
}
