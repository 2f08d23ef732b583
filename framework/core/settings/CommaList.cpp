/*
 * Turns comma-separated text into lists and back. Both splitters append what one shared scan
 * finds, so entries already in the caller's list stay and count in the answer, while the joiners
 * replace their output. A round trip is not exact: "a", "", "b" joins to "a,,b", which splits into
 * "a" and "b".
 */
#include "core/settings/CommaList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/string/LmbcsText.h"

namespace {

// The non-empty pieces between commas, in order.
std::vector<std::string_view> CommaPieces(const char* text) {
  std::vector<std::string_view> pieces;
  const std::string_view all(text ? text : "");
  size_t start = 0;
  while (start < all.size()) {
    // For "a,,b" start goes 0, 2, 3, 5: the comma found at 2 equals start, so nothing is added
    // there.
    size_t comma = all.find(',', start);
    if (comma == std::string_view::npos) comma = all.size();
    if (comma > start) pieces.push_back(all.substr(start, comma - start));
    start = comma + 1;
  }
  return pieces;
}

}  // namespace

int32_t SplitCommaList(const char* text, std::vector<CKRVString>& list) {
  const std::vector<std::string_view> pieces = CommaPieces(text);
  // Null, "" and "," come here, so a split adds at least one entry; for "," it is the comma
  // itself.
  if (pieces.empty()) list.emplace_back(text ? text : "");
  for (std::string_view piece : pieces) list.emplace_back(piece.data(), piece.size());
  return static_cast<int32_t>(list.size());
}

int32_t SplitCommaIntList(const char* text, std::vector<int32_t>& list) {
  const std::vector<std::string_view> pieces = CommaPieces(text);
  // Without digits atoi gives 0, so null or empty text adds one 0.
  if (pieces.empty()) list.push_back(std::atoi(text ? text : ""));
  // A piece ends at a comma or at the text's end, so atoi stops within it.
  for (std::string_view piece : pieces) list.push_back(std::atoi(piece.data()));
  return static_cast<int32_t>(list.size());
}

void JoinListWithCommas(CKRVString* out, const std::vector<CKRVString>& list) {
  std::string joined;
  for (const CKRVString& entry : list) {
    if (!joined.empty()) joined += ',';
    joined.append(entry.GetText(), entry.GetLength());
  }
  *out = CKRVString(joined.c_str());
}

void JoinIntListWithCommas(CKRVString* out, const std::vector<int32_t>& list) {
  std::string joined;
  for (int32_t number : list) {
    if (!joined.empty()) joined += ',';
    joined += std::to_string(number);
  }
  *out = CKRVString(joined.c_str());
}

bool FindInList(const std::vector<CKRVString>& list, const char* text) {
  const auto textBytes = static_cast<uint32_t>(std::strlen(text));
  for (const CKRVString& entry : list)
    if (SameText(entry, static_cast<uint32_t>(entry.GetLength()), text, textBytes, COMPARE_TEXT_EXACT)) return true;
  return false;
}
