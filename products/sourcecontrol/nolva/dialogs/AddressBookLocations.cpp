/*
 * Collects location names from an address book into the caller's vector and sorts them.
 * FirstAddressBook takes the path from the settings or falls back to a default, and
 * ReadAddressBookLocations opens that database and passes the vector to the search as its context.
 * The search calls TakeName for each match, which appends the name it finds in the summary.
 */
#include "nolva/dialogs/AddressBookLocations.h"

#include <algorithm>
#include <strings.h>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemText.h"
#include "core/settings/CommaList.h"
#include "rivov/rivov.h"

namespace {

// The setting naming the address books, and the one used when it is not set.
constexpr char NAMES_VARIABLE[] = "NAMES";
constexpr char DEFAULT_ADDRESS_BOOK[] = "names.nsf";
constexpr uint16_t NAMES_TEXT_BYTES = 1024;
// The summary item naming a location.
constexpr char LOCATION_NAME_ITEM[] = "Name";

STATUS TakeName(void* out, const SEARCH_MATCH* match, const void* summary) {
  // Deleted notes and matches without a summary are passed over; returning NOERROR lets the search
  // go on.
  if (!summary || (match->ID & NOTEID_DELETED_FLAG)) return NOERROR;
  CKRVString name;
  if (ReadSummaryText(summary, LOCATION_NAME_ITEM, name) == NOERROR && !name.IsEmpty())
    static_cast<std::vector<CKRVString>*>(out)->push_back(name);
  return NOERROR;
}

CKRVString FirstAddressBook() {
  char text[NAMES_TEXT_BYTES] = {};
  if (!EnvironmentGetText(NAMES_VARIABLE, text, sizeof text) || !text[0]) return CKRVString(DEFAULT_ADDRESS_BOOK);
  std::vector<CKRVString> books;
  SplitCommaList(text, books);
  // A text that splits into no entries falls back to the default too, since front() needs a
  // non-empty vector.
  return books.empty() ? CKRVString(DEFAULT_ADDRESS_BOOK) : books.front();
}

}  // namespace

KRVSTATUS ReadAddressBookLocations(std::vector<CKRVString>& names) {
  CINAPDbHandle book;
  if (KRVSTATUS status = DbOpenByPath(FirstAddressBook().GetText(), &book.handle)) return status;
  // Set only after the open succeeded, so the handle object owns nothing on failure.
  book.owns = true;
  if (KRVSTATUS status =
          DbSearch(book.handle, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr, TakeName, &names, nullptr))
    return status;
  // The vector is not cleared beforehand, so names already in it are sorted in with the new ones.
  // A failed search returns earlier and may leave a partial, unsorted list.
  std::sort(names.begin(), names.end(),
            [](const CKRVString& a, const CKRVString& b) { return strcasecmp(a.GetText(), b.GetText()) < 0; });
  return NOERROR;
}
