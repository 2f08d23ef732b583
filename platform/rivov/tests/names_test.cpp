// Names and network paths: canonical and abbreviated forms, components, "server!!file".
#include <gtest/gtest.h>

#include <string>

#include "rivov/names.h"
#include "rivov/text.h"

namespace {

// Converts names between their tagged and short forms, splits them into components, and joins or
// splits network paths. Results go into buffers of the caller with their size given, and a failure
// comes back as a status. Canonical and Abbreviated wrap the two conversions for valid names: they
// report a bad status with the name and still return the buffer's text, so the calling test goes
// on.
std::string Canonical(const char* name) {
  char out[NAME_BUFFER_SIZE];
  EXPECT_EQ(NameCanonicalize(name, out, sizeof out), NOERROR) << name;
  return out;
}

std::string Abbreviated(const char* name) {
  char out[NAME_BUFFER_SIZE];
  EXPECT_EQ(NameAbbreviate(name, out, sizeof out), NOERROR) << name;
  return out;
}

TEST(NamesTest, CanonicalAndAbbreviatedForms) {
  struct Case {
    const char* written;
    const char* canonical;
    const char* abbreviated;
  };
  // Untagged parts get their tags by position: the first is the common name, a closing US or DE
  // the country, the part before that the organisation, and what lies between are units. A name of
  // one part gets no tag. Tags are written in capitals and blanks around the slash are dropped.
  const Case cases[] = {
      {"Srv", "Srv", "Srv"},
      {"Srv/Org", "CN=Srv/O=Org", "Srv/Org"},
      {"John Smith/Sales/Acme/US", "CN=John Smith/OU=Sales/O=Acme/C=US", "John Smith/Sales/Acme/US"},
      {"Srv/Dev/Acme", "CN=Srv/OU=Dev/O=Acme", "Srv/Dev/Acme"},
      {"Srv/Acme/DE", "CN=Srv/O=Acme/C=DE", "Srv/Acme/DE"},
      {"cn=Srv / o=Org", "CN=Srv/O=Org", "Srv/Org"},
      {"CN=A/OU=1/OU=2/OU=3/OU=4/O=X/C=US", "CN=A/OU=1/OU=2/OU=3/OU=4/O=X/C=US", "A/1/2/3/4/X/US"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Canonical(c.written), c.canonical);
    EXPECT_EQ(Abbreviated(c.written), c.abbreviated);
    // Both forms must lead to each other, whichever was written first, so converting back and
    // forth loses nothing in these cases.
    EXPECT_EQ(Abbreviated(c.canonical), c.abbreviated);
    EXPECT_EQ(Canonical(c.abbreviated), c.canonical);
  }
}

TEST(NamesTest, SamePersonComparesEqualAfterNormalising) {
  const std::string a = Canonical("John Smith/Sales/Acme/US");
  const std::string b = Canonical("cn=JOHN SMITH/ou=sales/o=ACME/c=us");
  EXPECT_EQ(TextCompare(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                        static_cast<uint32_t>(b.size()), TEXT_COMPARE_NOCASE),
            0);
  // Only the tags are brought to one case; the values keep theirs, so an exact comparison still
  // tells the two names apart.
  EXPECT_NE(TextCompare(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                        static_cast<uint32_t>(b.size()), TEXT_COMPARE_EXACT),
            0);
}

TEST(NamesTest, InvalidNamesAndShortBuffers) {
  char out[8] = "x";
  // In order: an empty part in the middle, a tagged part mixed with an untagged one, two common
  // names, five units where the longest valid name above has four, a tag without a value, and an
  // empty common name.
  for (const char* bad : {"A//B", "CN=A/B", "CN=A/CN=B", "A/1/2/3/4/5/X", "CN=", "/A"})
    EXPECT_EQ(NameCanonicalize(bad, out, sizeof out), STATUS_NAME_INVALID) << bad;
  // "Server/Organisation" has 19 characters and needs 20 bytes with its NUL; the buffer has 8. It
  // is emptied and not filled with a cut-off name.
  EXPECT_EQ(NameAbbreviate("CN=Server/O=Organisation", out, sizeof out), STATUS_BUFFER_TOO_SMALL);
  EXPECT_STREQ(out, "");
  // A null name is invalid, unlike the empty name, which converts to an empty text.
  EXPECT_EQ(NameAbbreviate(nullptr, out, sizeof out), STATUS_NAME_INVALID);
}

// A component is an address and a length, so the length decides where it ends. An absent one may
// have a null address, which std::string must not be given.
std::string PartText(const NAMEPART& part) { return std::string(part.Text ? part.Text : "", part.Length); }

TEST(NamesTest, ParseFillsComponents) {
  NAMEPARTS parts;
  const char* name = "CN=John Smith/OU=Sales/OU=East/O=Acme/C=US";
  ASSERT_EQ(NameParse(nullptr, 0, name, &parts, sizeof parts), NOERROR);
  EXPECT_EQ(PartText(parts.CommonName), "John Smith");
  EXPECT_EQ(PartText(parts.OrgUnit[0]), "Sales");
  EXPECT_EQ(PartText(parts.OrgUnit[1]), "East");
  // Units that the name does not have come back empty.
  EXPECT_EQ(PartText(parts.OrgUnit[2]), "");
  EXPECT_EQ(PartText(parts.Organization), "Acme");
  EXPECT_EQ(PartText(parts.Country), "US");
  ASSERT_EQ(NameParse(nullptr, 0, "Srv", &parts, sizeof parts), NOERROR);
  EXPECT_EQ(PartText(parts.CommonName), "Srv");  // a flat name is all common name
  // The structure is used a second time, so this also shows that parsing clears what the longer
  // name left behind.
  EXPECT_EQ(PartText(parts.Organization), "");
  // The last argument is the size of the caller's structure; one too small for all components is
  // refused before the valid name counts.
  EXPECT_EQ(NameParse(nullptr, 0, "Srv", &parts, 40), STATUS_NAME_INVALID);
}

TEST(NamesTest, NetworkPathsBuildAndSplit) {
  struct Case {
    const char* port;
    const char* server;
    const char* file;
    const char* path;
  };
  // Three exclamation marks follow a port and two follow a server. Without a server the path is
  // the bare file, and a server without a file keeps its two marks.
  const Case cases[] = {
      {"", "Srv/Org", "db.nsf", "Srv/Org!!db.nsf"},
      {"", "", "apps\\db.nsf", "apps\\db.nsf"},
      {"", "Srv", "", "Srv!!"},
      {"TCP", "Srv", "db.nsf", "TCP!!!Srv!!db.nsf"},
  };
  for (const Case& c : cases) {
    char path[NETWORK_PATH_BUFFER_SIZE];
    ASSERT_EQ(PathBuildNetwork(c.port, c.server, c.file, path, sizeof path), NOERROR);
    EXPECT_STREQ(path, c.path);
    char port[64], server[NAME_BUFFER_SIZE], file[NETWORK_PATH_BUFFER_SIZE];
    // Splits the path just built, so each case must return exactly the parts it was made from.
    ASSERT_EQ(PathSplitNetwork(path, port, sizeof port, server, sizeof server, file, sizeof file),
              NOERROR);
    EXPECT_STREQ(port, c.port);
    EXPECT_STREQ(server, c.server);
    EXPECT_STREQ(file, c.file);
  }
  // Outputs not asked for stay untouched; a relative path appends to a server root.
  char file[32];
  ASSERT_EQ(PathSplitNetwork("Srv!!a/b.nsf", nullptr, 0, nullptr, 0, file, sizeof file), NOERROR);
  EXPECT_STREQ(file, "a/b.nsf");
}

TEST(NamesTest, FailedSplitLeavesPartsEmpty) {
  // "LongServer" needs 11 bytes and has 4. The file part would fit its own buffer but is emptied
  // as well, so a failed split leaves no half result.
  char server[4] = "x", file[64] = "y";
  EXPECT_EQ(PathSplitNetwork("LongServer!!db.nsf", nullptr, 0, server, sizeof server, file,
                             sizeof file),
            STATUS_BUFFER_TOO_SMALL);
  EXPECT_STREQ(server, "");
  EXPECT_STREQ(file, "");
  char path[8];
  // "Server!!db.nsf" takes 6 + 2 + 6 characters and a NUL, 15 bytes in all, against the 8 given.
  EXPECT_EQ(PathBuildNetwork("", "Server", "db.nsf", path, sizeof path), STATUS_BUFFER_TOO_SMALL);
  EXPECT_STREQ(path, "");

  // A path longer than any call takes is too long, not a buffer too small.
  const std::string long_file = std::string(300, 'a') + ".nsf";
  // The whole path is 6 + 2 + 304 = 312 characters, so 1024 bytes would hold it: the status is
  // about the path's length, not the buffer.
  char whole[1024] = "x", long_part[1024] = "y";
  EXPECT_EQ(PathBuildNetwork("", "Server", long_file.c_str(), whole, sizeof whole), STATUS_PATH_TOO_LONG);
  EXPECT_STREQ(whole, "");
  EXPECT_EQ(PathSplitNetwork(("Server!!" + long_file).c_str(), nullptr, 0, nullptr, 0, long_part, sizeof long_part),
            STATUS_PATH_TOO_LONG);
  EXPECT_STREQ(long_part, "");
}

}  // namespace
