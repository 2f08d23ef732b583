// Rivov URLs taken apart into their nine texts and the kind of element their command opens,
// and which texts count as Rivov URLs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "records/RivovUrlTarget.h"
#include "url/RivovUrl.h"

namespace {

// One URL and what Parse must make of it. The URL itself counts as one of the nine texts;
// commandKind is checked through a separate function.
struct UrlCase {
  const char* url;
  const char* server;
  // Keeps its leading slash, also when a replica id stands in place of a file name.
  const char* database;
  // Plus signs and %20 become blanks here: "Main+View" gives "Main View".
  const char* view;
  // With a single part after the database, the element repeats the view, as in "/db.nsf/All";
  // under ?OpenView it stays empty.
  const char* element;
  const char* command;
  // Runs from the first "&" to the end of the URL, so "&Begin=1#top" still contains the anchor.
  const char* arguments;
  const char* anchor;
  // Stays undecoded: "a+b.txt" keeps its plus. ?OpenElement is cut off, while ?OpenDocument
  // remains part of the text.
  const char* attachment;
  // Is 0 without a command, and for ?OpenDatabase too.
  int32_t commandKind;
};

const UrlCase kUrls[] = {
    {"rivov://Srv/apps/db.nsf/Main+View/Doc1?OpenDocument&Begin=1#top", "Srv", "/apps/db.nsf", "Main View", "Doc1",
     "?OpenDocument", "&Begin=1#top", "#top", "", 15},
    {"rivov://Srv/db.nsf/All?OpenView", "Srv", "/db.nsf", "All", "", "?OpenView", "", "", "", 3},
    {"rivov://Srv/db.nsf/All", "Srv", "/db.nsf", "All", "All", "", "", "", "", 0},
    {"rivov://Srv/db.nsf/Main%20View/Doc%202", "Srv", "/db.nsf", "Main View", "Doc 2", "", "", "", "", 0},
    {"rivov://Srv/0123456789ABCDEF/People/Ann", "Srv", "/0123456789ABCDEF", "People", "Ann", "", "", "", "", 0},
    {"rivov://Srv/db.nsf/Files/Doc/$file/a+b.txt?OpenElement", "Srv", "/db.nsf", "Files", "Doc", "?OpenElement", "", "",
     "/$file/a+b.txt", 14},
    {"rivov://Srv/db.nsf/Files/Doc/$FILE/a.txt?OpenDocument", "Srv", "/db.nsf", "Files", "Doc", "?OpenDocument", "", "",
     "/$FILE/a.txt?OpenDocument", 15},
    {"rivov://Srv/db.nsf?OpenDatabase", "Srv", "/db.nsf", "", "", "?OpenDatabase", "", "", "", 0},
    {"/help.nsf/Topics?OpenForm", "", "/help.nsf", "Topics", "Topics", "?OpenForm", "", "", "", 1},
    {"rivov://Srv/db.nsf/Nav?OpenNavigator#part", "Srv", "/db.nsf", "Nav", "Nav", "?OpenNavigator", "", "#part", "", 4},
};

// GoogleTest finds this by argument type, so a failing case shows its URL instead of raw bytes.
void PrintTo(const UrlCase& value, std::ostream* out) { *out << value.url; }

class UrlTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlTable, TakesTheUrlApart) {
  const UrlCase& expected = GetParam();
  RivovUrlTarget target;
  target.Parse(CKRVString(expected.url));
  EXPECT_STREQ(target.url, expected.url);
  EXPECT_STREQ(target.server, expected.server);
  EXPECT_STREQ(target.database, expected.database);
  EXPECT_STREQ(target.view, expected.view);
  EXPECT_STREQ(target.element, expected.element);
  EXPECT_STREQ(target.command, expected.command);
  EXPECT_STREQ(target.arguments, expected.arguments);
  EXPECT_STREQ(target.anchor, expected.anchor);
  EXPECT_STREQ(target.attachment, expected.attachment);
  EXPECT_EQ(RivovUrlCommandKind(CKRVString(expected.url)), expected.commandKind);
}

INSTANTIATE_TEST_SUITE_P(Urls, UrlTable, ::testing::ValuesIn(kUrls));

TEST(RivovUrl, TellsRivovUrlsFromWebUrls) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"rivov://Srv", true},
      {"http://example.com/db.nsf", false},
      {"https://example.com/?q", false},
      {"mailto:ann@example.com", false},
      {"javascript:alert(1)", false},
      {"HTTP://example.com/page", false},      // a scheme in capitals, nothing else of a Rivov URL
      {"HTTP://example.com/db.nsf", true},     // ... with a database part
      {"HTTP://example.com/page?x", true},     // ... with a query mark
      {"HTTP://example.com/x/$FILE/a", true},  // ... with an attachment
      {"ftp://host/0123456789abcdef/", false},
  };
  for (const auto& [text, rivov] : cases) EXPECT_EQ(IsRivovUrl(CKRVString(text)), rivov) << text;
}

}  // namespace
