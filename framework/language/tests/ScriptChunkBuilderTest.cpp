// The chunk tree built from RivovScript text: one chunk per declaration with its name,
// declaration text, source span, scope, data type and parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "language/chunks/ScriptChunk.h"
#include "language/chunks/ScriptChunkBuilder.h"
#include "language/services/LanguageToolServices.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/status.h"

namespace {

// The module of a script, destroyed with the holder.
struct BuiltModule {
  // A script that fails to build leaves result empty and module null, so tests assert module
  // before they use it. The static_cast is unchecked and relies on the default root being a
  // CModuleChunk; a build with false as third argument gives a CUnknownChunk instead.
  explicit BuiltModule(const std::string& script) {
    status = BuildScriptChunks(script.c_str(), result);
    if (result.size() == 1) module = static_cast<CModuleChunk*>(result[0]->chunk);
  }
  // Pointers got through module, Child or ChildAs are borrowed from this tree, so none may outlive
  // the holder.
  ~BuiltModule() {
    for (ChunkRef* ref : result) DestroyChunkRef(ref);
  }
  // Needs a non-null module. An index past the children throws std::out_of_range, which fails the
  // test.
  CScriptChunkImpl* Child(size_t i) const { return module->children.at(i)->chunk; }
  template <class Chunk>
  Chunk* ChildAs(size_t i) const {
    // Answers null when the chunk is of another class, so the callers' null checks also test the
    // class.
    return dynamic_cast<Chunk*>(Child(i));
  }

  ChunkRefList result;
  KRVSTATUS status = 0;
  CModuleChunk* module = nullptr;
};

std::string Str(const CKRVString& text) { return text.GetText(); }

TEST(ScriptChunkBuilder, WorkedExample) {
  const std::string script = "Dim a As Integer\nSub Foo(x As Integer)\nEnd Sub\n";
  BuiltModule built(script);
  ASSERT_NE(built.module, nullptr);
  ASSERT_EQ(built.module->children.size(), 2u);

  auto* a = built.ChildAs<CVariableChunk>(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Str(a->name), "a");
  // The declaration text starts at the name; the keyword Dim is left out.
  EXPECT_EQ(Str(a->decl), "a As Integer");
  EXPECT_EQ(Str(a->dataType), "Integer");
  EXPECT_EQ(a->firstLine, 1);
  // Offsets count bytes from 0 while lines count from 1: "Dim " takes bytes 0 to 3, so the name
  // begins at 4.
  EXPECT_EQ(a->sourceBegin, 4);
  EXPECT_TRUE(a->body.IsEmpty());

  auto* foo = built.ChildAs<CFunctionChunk>(1);
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(foo->type, CHUNK_SUB);
  EXPECT_EQ(Str(foo->name), "Foo");
  // A procedure's declaration is put together anew, with blanks inside the parentheses that the
  // source lacks. The body below is the source text itself, without the line end after End Sub.
  EXPECT_EQ(Str(foo->decl), "Sub Foo( x As Integer )");
  EXPECT_EQ(foo->firstLine, 2);
  EXPECT_EQ(foo->lastLine, 3);
  EXPECT_EQ(Str(foo->body), "Sub Foo(x As Integer)\nEnd Sub");
  EXPECT_TRUE(foo->returnType.IsEmpty());
  // Parameters have a list of their own and must not turn up among the children as well.
  EXPECT_TRUE(foo->children.empty());
  ASSERT_EQ(foo->parameters.size(), 1u);
  auto* x = dynamic_cast<CVariableChunk*>(foo->parameters[0]->chunk);
  ASSERT_NE(x, nullptr);
  // The leading blank is the one that follows the opening parenthesis in Foo's declaration; the
  // body has none.
  EXPECT_EQ(Str(x->decl), " x As Integer");
  EXPECT_EQ(Str(x->dataType), "Integer");
  EXPECT_EQ(Str(x->body), "x As Integer");
  EXPECT_EQ(x->isParameter, 1);
  // A parameter points back to its function although it is not one of the function's children.
  EXPECT_EQ(x->parentRef, foo->selfRef);
}

TEST(ScriptChunkBuilder, OneStatementBuildsAsAmongOthers) {
  BuiltModule alone("Dim c%\n");
  BuiltModule among("Dim c%\nDim d As String\n");
  ASSERT_NE(alone.module, nullptr);
  ASSERT_NE(among.module, nullptr);
  ASSERT_EQ(alone.module->children.size(), 1u);
  // The loop goes over pointers because a list of BuiltModule values would copy the holders, and
  // each copy would destroy the same chunks again.
  for (const BuiltModule* built : {&alone, &among}) {
    auto* c = built->ChildAs<CVariableChunk>(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Str(c->name), "c%");
    // With no As clause the type comes from the suffix of the name: c% is an Integer.
    EXPECT_EQ(Str(c->dataType), "Integer");
  }
}

TEST(ScriptChunkBuilder, VariableLists) {
  BuiltModule built("Dim a, b As Integer\nDim p%, q$\n");
  ASSERT_NE(built.module, nullptr);
  ASSERT_EQ(built.module->children.size(), 4u);
  // As types just the name before it, so a is a Variant and b an Integer. In a list without As the
  // suffixes do not count: p% is a Variant here, though a lone "Dim c%" gives Integer. The
  // declaration runs from the chunk's own name to the end of the statement in the first list,
  // while both names of the second carry the whole list.
  const struct {
    const char* name;
    const char* dataType;
    const char* decl;
  } expected[] = {
      {"a", "Variant", "a, b As Integer"},
      {"b", "Integer", "b As Integer"},
      {"p%", "Variant", "p%, q$"},
      {"q$", "Variant", "p%, q$"},
  };
  for (size_t i = 0; i < 4; ++i) {
    auto* v = built.ChildAs<CVariableChunk>(i);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Str(v->name), expected[i].name);
    EXPECT_EQ(Str(v->dataType), expected[i].dataType) << i;
    EXPECT_EQ(Str(v->decl), expected[i].decl) << i;
  }
}

TEST(ScriptChunkBuilder, ConstantsAndDeclarations) {
  BuiltModule built(
      "Const A = 1, B = 2\n"
      "Declare Function F Lib \"kernel\" (ByVal n As Long) As Long\n"
      "Declare Private Sub S Lib \"kernel\" ()\n"
      "Declare Public Sub T Lib \"kernel\" ()\n");
  ASSERT_NE(built.module, nullptr);
  // Four statements give four chunks: the Const list yields a chunk for A and none for B, so F
  // stands at index 1.
  ASSERT_EQ(built.module->children.size(), 4u);

  auto* a = built.ChildAs<CConstantChunk>(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Str(a->name), "A");
  EXPECT_EQ(Str(a->value), "1");
  // The spacing is that of the rebuilt text, not of the source "A = 1".
  EXPECT_EQ(Str(a->decl), "A= 1");

  auto* f = built.ChildAs<CFunctionChunk>(1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->type, CHUNK_DECLARE_FUNCTION);
  EXPECT_EQ(Str(f->name), "F");
  EXPECT_EQ(Str(f->returnType), "Long");
  ASSERT_EQ(f->parameters.size(), 1u);
  auto* n = static_cast<CVariableChunk*>(f->parameters[0]->chunk);
  EXPECT_EQ(Str(n->name), "n");
  EXPECT_EQ(Str(n->dataType), "Long");
  // ByVal shows up in the body alone; name and type are free of it.
  EXPECT_EQ(Str(n->body), "ByVal n As Long");
  // A declared function has one child, which stands for its return value under the function's own
  // name. The declared Sub below returns nothing and has no children.
  ASSERT_EQ(f->children.size(), 1u);
  EXPECT_EQ(Str(f->children[0]->chunk->decl), "F As Long");

  auto* s = built.ChildAs<CFunctionChunk>(2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, CHUNK_DECLARE_SUB);
  EXPECT_EQ(s->scope, CHUNK_SCOPE_PRIVATE);
  EXPECT_TRUE(s->children.empty());
  EXPECT_EQ(built.Child(3)->scope, CHUNK_SCOPE_PUBLIC);
}

TEST(ScriptChunkBuilder, ClassesWithMethodsAndMembers) {
  const std::string script =
      "Private Class C As B\n"      // 1
      "  Public count As Integer\n"  // 2
      "  Private Sub New\n"          // 3
      "    Dim local As Long\n"      // 4
      "  End Sub\n"                  // 5
      "  Function Name$()\n"         // 6
      "  End Function\n"             // 7
      "  Property Get Size%\n"       // 8
      "  End Property\n"             // 9
      "End Class\n"                  // 10
      "Sub Outside\n"                // 11
      "  Dim other As Long\n"        // 12
      "End Sub\n";
  BuiltModule built(script);
  ASSERT_NE(built.module, nullptr);
  ASSERT_EQ(built.module->children.size(), 2u);

  auto* c = built.ChildAs<CClassChunk>(0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Str(c->name), "C");
  EXPECT_EQ(Str(c->baseClass), "B");
  EXPECT_EQ(c->scope, CHUNK_SCOPE_PRIVATE);
  // Private goes into scope and is left out of the declaration, and two blanks follow Class.
  EXPECT_EQ(Str(c->decl), "Class  C As B");
  EXPECT_EQ(c->firstLine, 1);
  EXPECT_EQ(c->lastLine, 10);
  // The body starts after "Private ", which is 8 bytes, and ends with "End Class", which is 9.
  // "End Class" begins at byte 167, so the body is 167 + 9 - 8 = 168 bytes long.
  EXPECT_EQ(Str(c->body), script.substr(8, script.find("End Class") + 9 - 8));
  // The children are count, New, Name$ and Size%; the variable local belongs to New, not to the
  // class.
  ASSERT_EQ(c->children.size(), 4u);

  auto* count = dynamic_cast<CVariableChunk*>(c->children[0]->chunk);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(Str(count->name), "count");
  EXPECT_EQ(Str(count->dataType), "Integer");

  auto* init = dynamic_cast<CFunctionChunk*>(c->children[1]->chunk);
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->scope, CHUNK_SCOPE_PRIVATE);
  EXPECT_EQ(init->firstLine, 3);
  ASSERT_EQ(init->children.size(), 1u);
  auto* local = static_cast<CVariableChunk*>(init->children[0]->chunk);
  EXPECT_EQ(Str(local->name), "local");
  EXPECT_EQ(local->sectionLineNumber, 4 + 3 - 1);

  auto* name = dynamic_cast<CFunctionChunk*>(c->children[2]->chunk);
  ASSERT_NE(name, nullptr);
  // Neither Name$ nor Size% has an As clause, so their return types come from the suffixes.
  EXPECT_EQ(Str(name->returnType), "String");
  auto* size = dynamic_cast<CFunctionChunk*>(c->children[3]->chunk);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->type, CHUNK_PROPERTY_GET);
  EXPECT_EQ(Str(size->returnType), "Integer");

  auto* outside = built.ChildAs<CFunctionChunk>(1);
  ASSERT_NE(outside, nullptr);
  ASSERT_EQ(outside->children.size(), 1u);
  EXPECT_EQ(static_cast<CVariableChunk*>(outside->children[0]->chunk)->sectionLineNumber, 0);

  // A class lists one text for each of its four children, while the variable chunk asked at the
  // end lists none.
  const std::vector<CKRVString> members = c->ListMembers();
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(Str(members[0]), "count  As Integer");
  EXPECT_TRUE(built.Child(1)->children[0]->chunk->ListMembers().empty());
}

TEST(ScriptChunkBuilder, ModuleListsComeFromTheTokens) {
  BuiltModule built(
      "Option Declare\n"
      "Option Public\n"
      "Use \"Lib One\"\n"
      "UseLSX \"*extension\"\n"
      "%Include \"header.lss\"\n");
  ASSERT_NE(built.module, nullptr);
  // Turns the list into std::string values, which compare by content and print readably when a
  // check fails.
  auto texts = [](const std::vector<CKRVString>& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.emplace_back(entry.GetText());
    return out;
  };
  // Options are stored in upper case, whereas library and file names keep their case and lose
  // their quotes. The extra parentheses keep the macro from splitting its arguments at the comma
  // inside the braces.
  EXPECT_EQ(texts(built.module->options), (std::vector<std::string>{"DECLARE", "PUBLIC"}));
  EXPECT_EQ(texts(built.module->usedLibs), std::vector<std::string>{"Lib One"});
  EXPECT_EQ(texts(built.module->lsxNames), std::vector<std::string>{"*extension"});
  EXPECT_EQ(texts(built.module->includes), std::vector<std::string>{"header.lss"});

  // The list starts with an entry to show that the call appends and does not clear. A Use without
  // a name adds nothing.
  std::vector<CKRVString> libraries{CKRVString("kept")};
  CollectUsedLibraries("Use \"A\"\nUse \"B\"\nUse\n", libraries);
  EXPECT_EQ(texts(libraries), (std::vector<std::string>{"kept", "A", "B"}));
}

// A script that does not lex or parse answers the syntax status and the parser's message,
// and appends nothing.
TEST(ScriptChunkBuilder, TextThatDoesNotParseAnswersTheError) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"Sub Foo(\nEnd Function\n", "Parser barfed at 3: EOL:Sub Foo ( \n End Function \n "},
      {"Me\n", ""},  // the lexer refuses a call of Me without a message
  };
  for (const auto& c : cases) {
    ChunkRefList result;
    // Starts with a text of its own, so the comparison below shows that the failed build
    // overwrites the message.
    CKRVString message("unchanged");
    EXPECT_EQ(BuildScriptChunks(c.script, result, true, &message), static_cast<KRVSTATUS>(STATUS_SCRIPT_SYNTAX)) << c.script;
    EXPECT_TRUE(result.empty()) << c.script;
    EXPECT_EQ(Str(message), c.message) << c.script;
  }
  // With nothing appended the holder has no chunk to destroy and module stays null.
  BuiltModule built("Sub Foo(\n");
  EXPECT_EQ(built.status, static_cast<KRVSTATUS>(STATUS_SCRIPT_SYNTAX));
  EXPECT_EQ(built.module, nullptr);
}

TEST(ScriptChunkBuilder, AnalysisRootIsUnknownWithTheSameChunks) {
  ChunkRefList result;
  ASSERT_EQ(BuildScriptChunks("Option Declare\nDim a As Integer\nSub Foo\nEnd Sub\n", result, false), 0u);
  ASSERT_EQ(result.size(), 1u);
  auto* root = dynamic_cast<CUnknownChunk*>(result[0]->chunk);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetType(), CHUNK_UNKNOWN);
  EXPECT_STREQ(root->GetTypeText(), "Unknown");
  // The children are a and Foo; Option Declare makes no chunk under this root either.
  EXPECT_EQ(root->children.size(), 2u);
  // The list holds plain pointers, so without a holder the test must destroy the root itself.
  DestroyChunkRef(result[0]);
}

TEST(ScriptReferences, UseStatementsBecomeLibraryReferences) {
  InstallLanguageToolServices();
  DesignReferenceList references;
  ReferenceCollector collector;
  collector.references = &references;
  const std::string script = "Use \"Lib One\"\nUse \"Lib Two\"\nUse \"Lib One\"\n";
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  // The length is passed in 16 bits, so the script has to stay below 65,536 bytes; this one has 3
  // * 14 = 42.
  ASSERT_EQ(CollectReferencesCallback(TEXT_PART_SCRIPT, script.data(), static_cast<uint16_t>(script.size()),
                                      REWRITE_FIND_ONLY, &out, nullptr, &collector),
            0u);
  // Three Use statements give two references: the second "Lib One" is dropped, and the order is
  // that of first appearance.
  ASSERT_EQ(references.GetCount(), 2u);
  EXPECT_EQ(references.GetReference(0).Kind, 11);
  EXPECT_EQ(Str(references.GetReference(0).Name), "Lib One");
  EXPECT_EQ(Str(references.GetReference(1).Name), "Lib Two");
  // Finding references must pass the script through unchanged. The string is built with GetUsed,
  // so it does not depend on a zero byte after the data.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetUsed()), script);
}

TEST(ScriptChunkTexts, SuffixesTrimmingAndTypeTexts) {
  const struct {
    const char* name;
    const char* type;
  } suffixes[] = {{"a!", "Single"}, {"a#", "Double"}, {"a$", "String"}, {"a%", "Integer"},
                  {"a&", "Long"},   {"a@", "Currency"}, {"a", "Variant"}, {"", "Variant"}};
  for (const auto& s : suffixes) EXPECT_EQ(Str(DataTypeFromSuffix(CKRVString(s.name))), s.type) << s.name;
  // Blanks, the tab and the quotes go from both ends; the blank between the words stays.
  EXPECT_EQ(Str(TrimBlanksAndQuotes(CKRVString(" \"LMBCS String\" \t"))), "LMBCS String");

  CFunctionChunk declared(nullptr, CHUNK_DECLARE_FUNCTION);
  EXPECT_STREQ(declared.GetTypeText(), "Declare");
  CFunctionChunk sub(nullptr, CHUNK_DECLARE_SUB);
  EXPECT_STREQ(sub.GetTypeText(), "Declare");
  // A type or scope that has no text must still answer a string: EXPECT_STREQ tells a null pointer
  // from an empty text.
  CScriptChunkImpl odd(nullptr, 14);
  EXPECT_STREQ(odd.GetTypeText(), "");
  odd.scope = 3;
  EXPECT_STREQ(odd.GetScopeText(), "");
}

}  // namespace
