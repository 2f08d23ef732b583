// URLs and HTML anchors found in a text: each web URL filed once as first met, Rivov URLs
// parsed, a URL found only at the start of the text or after a blank, and every URL of a
// list whatever white space or punctuation separates them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "records/LinkRecord.h"

namespace {

struct ScanCase {
  const char* name;
  const char* text;
  bool found;
  int32_t kind;
  std::vector<std::string> urls;
  std::vector<std::string> targets;  // the whole URLs of the parsed targets
};

const ScanCase kScans[] = {
    {"HrefPrefixInAnyCase", "<a HrEf=\"http://example.com/x\">x</a>", true, 3, {"http://example.com/x"}, {}},
    {"OnlyThePrefix", "see href=\"", true, 3, {""}, {}},
    {"SameUrlInOtherCaseOnce",
     "see http://example.com/A and HTTP://EXAMPLE.COM/a end",
     true,
     3,
     {"http://example.com/A"},
     {}},
    {"TwoDifferentUrls",
     "see http://a.example.com/x and http://b.example.com/y",
     true,
     3,
     {"http://a.example.com/x", "http://b.example.com/y"},
     {}},
    {"UrlEndsBeforeTheBlank", "go http://example.com/page now", true, 3, {"http://example.com/page"}, {}},
    {"SchemeInCapitalsWithDatabase", "open HTTP://srv/db.nsf/View", true, 4, {}, {"HTTP://srv/db.nsf/View"}},
    {"RivovUrl", "open rivov://Srv/db.nsf/All?OpenView", true, 4, {}, {"rivov://Srv/db.nsf/All?OpenView"}},
    {"UrlAtTheStart", "http://example.com/start", true, 3, {"http://example.com/start"}, {}},
    {"UrlAfterALetter", "xhttp://example.com/glued", false, 0, {}, {}},
    // Lists: every URL up to the blank (any white space) or the end of the text after it;
    // a full stop or comma closing a URL is the sentence's.
    {"ListOfThree", "http://h/one http://h/two http://h/three", true, 3,
     {"http://h/one", "http://h/two", "http://h/three"}, {}},
    {"SeveralBlanks", "http://h/one   http://h/two  ", true, 3, {"http://h/one", "http://h/two"}, {}},
    {"Tab", "http://h/one\thttp://h/two", true, 3, {"http://h/one", "http://h/two"}, {}},
    {"LineBreak", "http://h/one\nhttp://h/two\n", true, 3, {"http://h/one", "http://h/two"}, {}},
    {"CommaAndBlank", "http://h/one, http://h/two, ftp://h/three.", true, 3,
     {"http://h/one", "http://h/two", "ftp://h/three"}, {}},
    {"CommaInsideAUrl", "http://h/one,http://h/two", true, 3, {"http://h/one,http://h/two"}, {}},
    {"TextAround", "Read http://h/one first, then http://h/two. Done", true, 3,
     {"http://h/one", "http://h/two"}, {}},
    {"WebAndRivovMixed", "http://h/one rivov://Srv/db.nsf/All http://h/two", true, 3,
     {"http://h/one", "http://h/two"}, {"rivov://Srv/db.nsf/All"}},
    {"SchemeAlone", "see http:// here", false, 0, {}, {}},
    {"NoUrl", "nothing to see here.", false, 0, {}, {}},
};

void PrintTo(const ScanCase& value, std::ostream* out) { *out << value.text; }

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, FilesWhatTheTextHolds) {
  const ScanCase& expected = GetParam();
  LinkRecord link;
  EXPECT_EQ(link.ScanText(CKRVString(expected.text)), expected.found);
  EXPECT_STREQ(link.nearbyText, expected.text);
  EXPECT_EQ(link.kind, expected.kind);
  std::vector<std::string> urls, targets;
  for (const CKRVString& url : link.urls) urls.emplace_back(url);
  for (const RivovUrlTarget& target : link.urlTargets) targets.emplace_back(target.url);
  EXPECT_EQ(urls, expected.urls);
  EXPECT_EQ(targets, expected.targets);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScanTable, ::testing::ValuesIn(kScans),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

}  // namespace
