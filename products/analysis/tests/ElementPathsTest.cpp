// Category paths of the parts that differ from their base: script chunks below a library's
// headings, image hotspots and frames filed below their element's parent, empty names.
#include <gtest/gtest.h>

#include "QordFixture.h"

namespace qord_test {
namespace {

// Builds a small tree of libraries, script chunks, an image with hotspots and a frameset below the
// root, then compares each chosen node's category path with a table. The flag in a row says
// whether the node's own name ends the path. At the end one frame writes its header into a new
// note, to show that the stored category is the path without that name.
class ElementPaths : public AnalysisDatabase {};

// The parent owns the new node, so the returned pointer is valid only as long as the tree. The
// downcast holds because AddChild is given a Node made on this same line.
template <class Node>
Node* Named(CQORDNode* parent, const char* name) {
  auto* node = static_cast<Node*>(parent->AddChild(std::make_unique<Node>(parent->GetContext())));
  node->SetName(name);
  return node;
}

TEST_F(ElementPaths, PartsFiledBelowTheirParents) {
  CQORDNode *libraries = nullptr, *classes = nullptr, *subs = nullptr, *frames = nullptr;
  ASSERT_EQ(root_->GetGroupNode("Script Libraries", &libraries), 0u);
  auto* library = AddElement<CQORDScriptLibrary>(libraries, "Tools");
  ASSERT_EQ(library->GetGroupNode("Classes", &classes), 0u);
  auto* shape = Named<CQORDScriptChunk>(classes, "Class Shape");
  ASSERT_EQ(shape->GetGroupNode("Subs", &subs), 0u);
  auto* draw = Named<CQORDScriptChunk>(subs, "Sub Draw");
  // An empty chunk name still takes a place in the path, which then ends in a backslash.
  auto* unnamed = Named<CQORDScriptChunk>(subs, "");
  TestElement* order = AddElement(root_.get(), "Order");
  CQORDNode* picture = order->AddChild(std::make_unique<CQORDImage>(&context_));
  // This key must not show up below: the hotspot's path goes from "Order" straight to "Area".
  picture->SetKey("Logo");
  CQORDNode* hotspot = picture->AddChild(std::make_unique<CQORDImageHotspot>(&context_));
  hotspot->SetKey("Area");
  CQORDNode* blankHotspot = picture->AddChild(std::make_unique<CQORDImageHotspot>(&context_));
  ASSERT_EQ(root_->GetGroupNode("Framesets", &frames), 0u);
  auto* frameset = AddElement<CQORDFrameset>(frames, "Main");
  CQORDNode* frame = frameset->AddChild(std::make_unique<CQORDFrame>(&context_));
  // The key does not name the frame in its path; the last row still expects "Untitled".
  frame->SetKey("Left");
  const struct {
    const CQORDNode* node;
    bool includeSelf;
    const char* path;
  } cases[] = {
      {draw, false, "Sales\\Script Libraries\\Tools\\Classes\\Class Shape\\Subs"},
      {draw, true, "Sales\\Script Libraries\\Tools\\Classes\\Class Shape\\Subs\\Sub Draw"},
      {unnamed, true, "Sales\\Script Libraries\\Tools\\Classes\\Class Shape\\Subs\\"},
      {hotspot, false, "Sales\\Order"},
      {hotspot, true, "Sales\\Order\\Area"},
      {blankHotspot, true, "Sales\\Order\\Untitled"},
      {frame, false, "Sales\\Framesets"},
      {frame, true, "Sales\\Framesets\\Untitled"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathOf(*c.node, c.includeSelf), c.path) << c.path;
  // The header writer files a part's document under the path without its own name.
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
  frame->WriteHeaderFields(note, false);
  CKRVString category;
  ReadTextItem(note, "fspvCategory_WB", category);
  NoteClose(note);
  EXPECT_STREQ(category, "Sales\\Framesets");
}

}  // namespace
}  // namespace qord_test
