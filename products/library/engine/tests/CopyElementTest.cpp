// The direct copy: stamping, source-control state, prohibition, profile documents, counting,
// and dependencies looked up in the run's libraries.
#include <cstring>

#include "HolbFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/references/DesignReference.h"
#include "engine/copy/CopyElement.h"
#include "engine/copy/HOLBDatabase.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

// Script references as the language library would find them: "Profile" names a profile
// document, "Extern" a library of another database.
KRVSTATUS FindScriptReferences(const char* text, uint16_t length, ReferenceCollector* collector) {
  // The text comes with a length, so the string is built from both and does not rely on a
  // terminating zero.
  const std::string script(text, length);
  // True when the script begins with "Profile "; a match further on does not count.
  const bool profile = script.rfind("Profile ", 0) == 0;
  std::unique_ptr<DesignReference> reference;
  // The name is what follows the first space: "Extern Tools" becomes a script library "Tools",
  // which then gets another database as its target.
  CreateDesignReference(profile ? DESIGN_KIND_PROFILE_DOCUMENT : DESIGN_KIND_SCRIPT_LIBRARY,
                        script.substr(script.find(' ') + 1).c_str(), collector->path, &reference);
  if (!profile) reference->Target.SetCString("other.nsf");
  return AddDesignReference(collector->references, std::move(reference));
}

// Set on form notes so that they are found as the subforms which other forms refer to.
constexpr char SUBFORM_FLAGS[] = "U";

// The tests prepare a CopyOptions for a run, copy from a library's collection into the target's,
// and compare the stored notes, the log lines and the counts kept in the options. m_library has a
// template name to inherit from and m_plain has none, which is what the stamping cases turn on.
// PrepareCopyOptions() is called again before each new run because the options carry the run's
// counts and libraries.
class CopyElementTest : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    m_library = std::make_unique<CHOLBDatabase>(MakeDatabase("lib.ntf", "Lib One", "StdLib"));
    m_plain = std::make_unique<CHOLBDatabase>(MakeDatabase("plain.nsf", "Plain", ""));
    m_target = std::make_unique<CHOLBDatabase>(MakeDatabase("target.nsf", "Target", ""));
  }
  // The lookup status is dropped on purpose: a null result is the answer for an element that is
  // not there.
  CKRVNoteSetNode* Entry(CHOLBDatabase& db, const char* name, DesignElementKind kind = DESIGN_KIND_NONE) {
    CKRVNoteSetNode* node = nullptr;
    db.GetCollection()->FindByName(name, kind, nullptr, &node);
    return node;
  }
  // The target's note of a name, reopened from the database.
  std::string TargetText(const char* name, const char* item) {
    CKRVNoteSetNode* node = Entry(*m_target, name);
    return node ? Text(m_target->GetHandle(), node->entry->NoteId, item) : "<no element>";
  }
  std::unique_ptr<CHOLBDatabase> m_library, m_plain, m_target;
};

TEST_F(CopyElementTest, CopiesStampedAsTheRunAsks) {
  const DBHANDLE lib = m_library->GetHandle();
  // These items hold check-out state, which belongs to the library and must not reach the copy.
  AddNote(lib, NOTE_CLASS_FORM, "Orders", {{"$NOLVAOwner", "CN=Ann"}, {"$NOLVAIssueList", "[1]"}});
  AddNote(lib, NOTE_CLASS_FORM, "Linked", {{"$Class", "Other"}});
  AddNote(lib, NOTE_CLASS_FORM, "Guarded", {{"$Flags", "P"}});
  AddNote(lib, NOTE_CLASS_FORM, "Plainly");
  AddNote(m_plain->GetHandle(), NOTE_CLASS_FORM, "Loose");

  struct Case {
    CHOLBDatabase* library;
    const char* name;
    uint16_t word;
    const char* classText;
    const char* flags;
    KRVSTATUS logged;
  };
  // "Linked" keeps its own template and is logged for it. "Guarded" loses its "P" but keeps the
  // now empty item, unlike forms that never had one. "Plainly" is copied without COPY_INHERIT and
  // gets no template name, and "Loose" gets none because its library has none to give, which is
  // logged.
  const Case cases[] = {
      {m_library.get(), "Orders", COPY_REPORT | COPY_INHERIT, "StdLib", "<none>", 0},
      {m_library.get(), "Linked", COPY_REPORT | COPY_INHERIT, "Other", "<none>", MSG_LINKED_TO_TEMPLATE},
      {m_library.get(), "Guarded", COPY_REPORT | COPY_INHERIT, "StdLib", "", 0},
      {m_library.get(), "Plainly", COPY_REPORT, "<none>", "<none>", 0},
      {m_plain.get(), "Loose", COPY_REPORT | COPY_INHERIT, "<none>", "<none>", MSG_LIBRARY_NOT_TEMPLATE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_lines.clear();
    CopyOptions options;
    PrepareCopyOptions(&options, c.word, {c.library});
    CKRVNoteSetNode* source = Entry(*c.library, c.name);
    ASSERT_TRUE(source);
    ASSERT_EQ(CopyElement(*c.library->GetCollection(), *source, *m_target->GetCollection(), options), NOERROR);
    EXPECT_EQ(TargetText(c.name, "$Class"), c.classText);
    EXPECT_EQ(TargetText(c.name, "$Flags"), c.flags);
    EXPECT_EQ(TargetText(c.name, "$NOLVAOwner"), "<none>");
    EXPECT_EQ(TargetText(c.name, "$NOLVAIssueList"), "<none>");
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged, HUI_LEVEL_WARNING));
    }
    EXPECT_EQ(m_titles.back(), std::string("Form ") + c.name);
    // The mark on the target's entry is how the element can be recognised as copied in this run.
    EXPECT_TRUE(Entry(*m_target, c.name)->entry->SelectionBits & HOLB_ENTRY_COPIED);
    // A second copy in the same run copies nothing.
    const int32_t count = m_target->GetCollection()->GetCount();
    // Copying the same element again is no error: it succeeds, adds no entry and leaves the count
    // at 1.
    EXPECT_EQ(CopyElement(*c.library->GetCollection(), *source, *m_target->GetCollection(), options), NOERROR);
    EXPECT_EQ(m_target->GetCollection()->GetCount(), count);
    EXPECT_EQ(options.copiedCount, 1);
  }
  // The items were dropped from the copy alone; the library's notes still have theirs.
  EXPECT_EQ(Text(lib, Entry(*m_library, "Guarded")->entry->NoteId, "$Flags"), "P");
  EXPECT_EQ(Text(lib, Entry(*m_library, "Orders")->entry->NoteId, "$NOLVAOwner"), "CN=Ann");
}

TEST_F(CopyElementTest, RefusedAndCountedCopies) {
  AddNote(m_library->GetHandle(), NOTE_CLASS_DOCUMENT, "", {{"$Name", "$profile_006Config_"}});
  AddNote(m_target->GetHandle(), NOTE_CLASS_DOCUMENT, "", {{"$Name", "$profile_006Config_"}});
  AddNote(m_library->GetHandle(), NOTE_CLASS_FORM, "Orders");
  CopyOptions options;
  PrepareCopyOptions(&options, COPY_INHERIT, {m_library.get()});
  CKRVNoteSetNode* profile = Entry(*m_library, "Config", DESIGN_KIND_PROFILE_DOCUMENT);
  ASSERT_TRUE(profile);
  // A profile document already in the target is neither replaced nor doubled; the caller gets a
  // status that says why.
  EXPECT_EQ(CopyElement(*m_library->GetCollection(), *profile, *m_target->GetCollection(), options),
            MSG_PROFILE_EXISTS);

  PrepareCopyOptions(&options, COPY_COUNT_ONLY, {m_library.get()});
  // Counting ends with a status of its own instead of NOERROR, so callers must not take it for a
  // failure. The count goes up by one while the target stays without the form.
  EXPECT_EQ(CopyElement(*m_library->GetCollection(), *Entry(*m_library, "Orders"), *m_target->GetCollection(), options),
            MSG_ELEMENTS_COUNTED);
  EXPECT_EQ(options.copiedCount, 1);
  EXPECT_FALSE(Entry(*m_target, "Orders", DESIGN_KIND_FORM));
}

TEST_F(CopyElementTest, DependenciesFromTheFirstLibraryThatHasThem) {
  CHOLBDatabase second(MakeDatabase("lib2.ntf", "Lib Two", "MoreLib"));
  const DBHANDLE lib = m_library->GetHandle();
  const NOTEID main = AddNote(lib, NOTE_CLASS_FORM, "Main");
  // "Sub" is in both libraries, "Extra" in the second alone and "Gone" in neither. "Sub" refers to
  // "Extra" as well, so that one is reached twice and must be copied once.
  AddSubformReferences(lib, main, {"Sub", "Extra", "Gone"});
  const NOTEID sub = AddNote(lib, NOTE_CLASS_FORM, "Sub", {{"$Flags", SUBFORM_FLAGS}});
  AddSubformReferences(lib, sub, {"Extra"});
  AddNote(second.GetHandle(), NOTE_CLASS_FORM, "Sub", {{"$Flags", SUBFORM_FLAGS}});
  AddNote(second.GetHandle(), NOTE_CLASS_FORM, "Extra", {{"$Flags", SUBFORM_FLAGS}});

  CopyOptions options;
  // The libraries are searched in the order given here, so "Sub" must come from the first one.
  PrepareCopyOptions(&options, COPY_REPORT | COPY_DEPENDENCIES | COPY_INHERIT, {m_library.get(), &second});
  ASSERT_EQ(CopyElement(*m_library->GetCollection(), *Entry(*m_library, "Main"), *m_target->GetCollection(), options),
            NOERROR);
  // "Main", "Sub" and "Extra"; the missing "Gone" is counted separately and does not fail the
  // copy.
  EXPECT_EQ(m_target->GetCollection()->GetCount(), 3);
  EXPECT_EQ(options.copiedCount, 3);
  EXPECT_EQ(options.notFoundCount, 1);
  EXPECT_TRUE(Logged(MSG_DEPENDENCY_NOT_FOUND, HUI_LEVEL_WARNING));
  // Both libraries have a "Sub", so the name proves nothing. The copy keeps its source's universal
  // id, and the 16 bytes show which library it came from.
  EXPECT_EQ(std::memcmp(Entry(*m_target, "Sub")->entry->UniversalId, Entry(*m_library, "Sub")->entry->UniversalId, 16),
            0);
  // Each dependency is stamped with the template of the library it was found in, not with that of
  // "Main".
  EXPECT_EQ(TargetText("Sub", "$Class"), "StdLib");
  EXPECT_EQ(TargetText("Extra", "$Class"), "MoreLib");

  // The counting pass over an element already in a new target: what is missing is found
  // elsewhere or nowhere.
  CHOLBDatabase fresh(MakeDatabase("fresh.nsf", "Fresh", ""));
  PrepareCopyOptions(&options, COPY_REPORT, {m_library.get()});
  // Without COPY_DEPENDENCIES just "Main" arrives, which leaves all its references open for the
  // counting pass.
  ASSERT_EQ(CopyElement(*m_library->GetCollection(), *Entry(*m_library, "Main"), *fresh.GetCollection(), options),
            NOERROR);
  m_lines.clear();
  PrepareCopyOptions(&options, COPY_COUNT_ONLY, {m_library.get(), &second});
  // The entry examined is the one in the target, and the libraries serve to look up what it lacks.
  ASSERT_EQ(CopyDependencies(*fresh.GetCollection(), fresh.GetCollection()->GetEntries().front(),
                             m_library->GetCollection(), options),
            NOERROR);
  // "Sub" and "Extra" would have to be copied; nothing is added, as the unchanged count of one
  // element shows.
  EXPECT_EQ(options.copiedCount, 2);
  EXPECT_EQ(options.notFoundCount, 1);
  EXPECT_EQ(fresh.GetCollection()->GetCount(), 1);
  std::vector<std::string> lines;
  for (const auto& line : m_lines) lines.push_back(line.second);
  // One line for each reference of "Main", in the order they were added. "Sub" names the first
  // library that has it.
  EXPECT_EQ(lines, (std::vector<std::string>{"Form Main\r\n    missing 'Sub' (found in 'Lib One').",
                                             "Form Main\r\n    missing 'Extra' (found in 'Lib Two').",
                                             "Form Main\r\n    missing 'Gone' (not found)."}));
}

TEST_F(CopyElementTest, ReferencesElsewhereAreLoggedOnly) {
  const LanguageServices saved = GetLanguageServices();
  LanguageServices services = saved;
  services.collectScriptReferences = FindScriptReferences;
  InstallLanguageServices(services);
  // The script doubles as the title and is what FindScriptReferences() gets to read.
  for (const char* script : {"Profile Settings", "Extern Tools"})
    AddNote(m_target->GetHandle(), NOTE_CLASS_FILTER, script, {{"$Flags", "s"}, {"$ScriptLib", script}});
  CopyOptions options;
  PrepareCopyOptions(&options, COPY_REPORT, {m_library.get()});
  for (CKRVNoteSetNode& node : m_target->GetCollection()->GetEntries())
    EXPECT_EQ(CopyDependencies(*m_target->GetCollection(), node, nullptr, options), NOERROR);
  // Restored before the checks. Nothing above uses ASSERT, so a failed expectation cannot skip
  // this line.
  InstallLanguageServices(saved);
  EXPECT_TRUE(Logged(MSG_PROFILE_REFERENCED, HUI_LEVEL_INFO));
  EXPECT_TRUE(Logged(MSG_EXTERNAL_DEPENDENCY, HUI_LEVEL_INFO));
  // Neither reference counts as not found: profile documents and elements of other databases are
  // reported for information and are not looked for in the libraries.
  EXPECT_EQ(options.notFoundCount, 0);
  EXPECT_EQ(m_target->GetCollection()->GetCount(), 2);
}

}  // namespace
