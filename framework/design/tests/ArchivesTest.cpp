// Java sources read from archives the JDK's own tool built, their Unicode escapes, and the
// design elements XPage markup names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ItemValueTestFixture.h"
#include "core/string/LmbcsText.h"
#include "design/archives/JarSources.h"
#include "design/archives/UnicodeEscapes.h"
#include "design/archives/XPageDepTracker.h"
#include "design/filedata/FileData.h"
#include "design/filedata/FileSourceWalk.h"
#include "design/references/DesignReference.h"
#include "rivov/attach.h"

namespace {

// Tests can attach several archives to the fixture's one note, which is how the order of archives
// and their stored names come into play.
class JarSources : public ItemValueTest {
 protected:
  // An archive of the files (name, text) built by the JDK's archive tool, attached as `stored`.
  void AttachJar(const std::string& jarName, const std::vector<std::pair<std::string, std::string>>& files,
                 const char* stored) {
    // A folder per archive keeps files of different archives apart, such as one.jar.d and
    // two.jar.d.
    const std::string folder = data_dir_.File(jarName + ".d");
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    std::string names;
    for (const auto& [name, text] : files) {
      std::ofstream(folder + "/" + name, std::ios::binary) << text;
      // Giving the folder through -C makes the entry's name the bare file name, without the
      // folder's path.
      names += " -C '" + folder + "' '" + name + "'";
    }
    const std::string jar = data_dir_.File(jarName);
    // The M option leaves out the manifest, so the archive holds just the listed files.
    ASSERT_EQ(std::system(("jar cfM '" + jar + "'" + names).c_str()), 0);
    ASSERT_EQ(NoteAttachFile(note_, ATTACH_ITEM_NAME, 5, jar.c_str(), stored, 0), NOERROR);
  }
};

// Expected texts with characters beyond ASCII need this, because the sources come out in LMBCS
// while the literals here are UTF-8.
std::string Lmbcs(const std::string& utf8) {
  std::vector<uint8_t> bytes;
  TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(JarSources, SourcesComeOutWithTheirEscapesDecoded) {
  AttachJar("one.jar",
            {{"Escaped.java", "String e = \"\\u00e9\";"},
             {"Literal.java", "String u = \"\\uu00e9\";"},
             {"Plain.java", "class Plain {}"}},
            "%%source%%.jar");
  AttachJar("two.jar", {{"PLAIN.java", "second"}, {"Other.java", "other"}}, "%%webserviceresource%%.jar");
  AttachJar("three.jar", {{"Ignored.java", "not a source archive"}}, "classes.jar");

  SourceMap sources;
  ASSERT_EQ(ExtractJarFromNote(note_, &sources), 0u);
  // Three files from the first archive and two from the second make five, less one because
  // Plain.java and PLAIN.java differ only in case. The archive stored as classes.jar adds nothing.
  ASSERT_EQ(sources.size(), 4u);
  EXPECT_STREQ(sources.at(CKRVString("Escaped.java")).GetText(), Lmbcs("String e = \"\xC3\xA9\";").c_str());
  // An escape with two u's loses one of them and stays an escape, while the one in Escaped.java
  // becomes the character itself.
  EXPECT_STREQ(sources.at(CKRVString("Literal.java")).GetText(), "String u = \"\\u00e9\";");
  EXPECT_STREQ(sources.at(CKRVString("plain.java")).GetText(), "class Plain {}");  // the first archive's
  EXPECT_STREQ(sources.at(CKRVString("Other.java")).GetText(), "other");
}

TEST(UnicodeEscapes, MeasuresDecodesAndRefusesWhatDoesNotFit) {
  const char text[] = "\\u0041b";
  // A length of -1 takes the text up to its NUL, and a null buffer only measures. The measure is
  // an upper bound: seven units of two bytes, although decoding then needs 6 bytes.
  const uint32_t bound = DecodeUnicodeEscapes(text, -1, nullptr, 0);
  EXPECT_EQ(bound, 14u);  // "\u" once, four digits, "b" and the NUL
  uint8_t out[14] = {};
  ASSERT_EQ(DecodeUnicodeEscapes(text, -1, out, bound), 6u);
  // Three units come out, each with its low byte first: "A", "b" and the closing NUL.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), std::string("A\0b\0\0\0", 6));
  EXPECT_EQ(DecodeUnicodeEscapes(text, -1, out, 6), 6u);  // exactly filled
  // One byte less than the 6 needed gives 0 rather than a shortened text.
  EXPECT_EQ(DecodeUnicodeEscapes(text, -1, out, 5), 0u);
  EXPECT_EQ(DecodeUnicodeEscapes("ab\\u0", -1, out, sizeof out), 0u);  // backslash among the last three bytes
  EXPECT_EQ(DecodeUnicodeEscapes("\\u00z", -1, out, sizeof out), 2u);  // a pair read up to its non-digit
  EXPECT_EQ(out[0], 0);
}

using XPageDependencies = ItemValueTest;

// The names and kinds are compared in list order, which follows the markup, so a change in the
// order of visiting fails the test as well.
TEST_F(XPageDependencies, MarkupNamesItsDesignElements) {
  const char markup[] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<xp:view xmlns:xp=\"http://www.example.com/xsp/core\" xmlns:xc=\"http://www.example.com/xsp/custom\">\n"
      "  <xp:this.resources><xp:styleSheet href=\"/css/site.css\"/></xp:this.resources>\n"
      "  <xp:this.data><xp:rireveDocument var=\"doc\" formName=\"Memo\"/>\n"
      "    <xp:rireveView var=\"v1\" viewName=\"ByDate\"/><xp:rireveView var=\"v2\" viewName=\"ByDate\"/>\n"
      "    <xp:rireveDocument var=\"none\"/><xp:rireveDocument var=\"empty\" formName=\"\"/></xp:this.data>\n"
      "  <xc:banner/><xp:image url=\"/icons/logo.gif\"/><xp:include pageName=\"/main.xsp\"/>\n"
      "  <xp:panel><xc:footer/><xp:image url=\"plain.png\"/></xp:panel>\n"
      "</xp:view>\n";
  DesignReferenceList references;
  CKRVXPageDepTracker tracker(nullptr, &references);
  ASSERT_EQ(VisitXmlText(markup, &tracker), 0u);
  std::vector<std::pair<int32_t, std::string>> found;
  for (size_t i = 0; i < references.GetCount(); ++i)
    found.emplace_back(references.GetReference(i).Kind, references.GetReference(i).Name.GetText());
  // Paths are cut to their last part, so "/css/site.css" gives "site.css", and a custom control's
  // tag gives its name with ".xsp" added. ByDate is used by two views but listed once, and the two
  // documents without a form name leave a single entry with an empty name.
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {31, "site.css"}, {1, "Memo"},          {28, "ByDate"},    {1, ""},           {41, "banner.xsp"},
      {30, "logo.gif"}, {36, "main.xsp"},     {41, "footer.xsp"}, {30, "plain.png"},
  };
  EXPECT_EQ(found, expected);

  EXPECT_EQ(VisitXmlText("", &tracker), XML_TEXT_NOT_PARSED);
  EXPECT_EQ(VisitXmlText("<xp:view><xc:broken></xp:view>", &tracker), XML_TEXT_NOT_PARSED);
  // Neither the empty text nor the wrongly closed tag added anything to the nine references
  // already listed.
  EXPECT_EQ(references.GetCount(), expected.size());

  // The markup as an XPage keeps it; an empty file names nothing and is refused.
  const std::string stored = "<xp:view xmlns:xp=\"x\"><xp:include pageName=\"/other.xsp\"/></xp:view>";
  ASSERT_EQ(WriteFileData(note_, std::vector<uint8_t>(stored.begin(), stored.end())), 0u);
  // A fresh list, so that the count below covers only what the note's file names.
  DesignReferenceList fromNote;
  ASSERT_EQ(CollectMarkupReferences(note_, nullptr, &fromNote), 0u);
  ASSERT_EQ(fromNote.GetCount(), 1u);
  EXPECT_STREQ(fromNote.GetReference(0).Name.GetText(), "other.xsp");
  // Replaces the markup stored above with an empty file in the same note.
  ASSERT_EQ(WriteFileData(note_, {}), 0u);
  EXPECT_EQ(CollectMarkupReferences(note_, nullptr, &fromNote), XML_TEXT_NOT_PARSED);
}

}  // namespace
