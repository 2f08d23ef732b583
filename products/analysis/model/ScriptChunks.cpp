// Script chunks and Java classes of a design element placed in the analysis tree: one node
// per class, routine and property, below headings named by their kind.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemLSText.h"
#include "language/chunks/ScriptChunkBuilder.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"

namespace {

// The chunk kinds that get a node below a heading, with the heading's message.
struct ChunkHeading {
  int32_t type;
  KRVSTATUS message;
};
constexpr ChunkHeading kChunkHeadings[] = {
    {CHUNK_CLASS, MSG_QORD_CHUNK_CLASSES},
    {CHUNK_SUB, MSG_QORD_CHUNK_SUBS},
    {CHUNK_FUNCTION, MSG_QORD_CHUNK_FUNCTIONS},
    {CHUNK_PROPERTY_GET, MSG_QORD_CHUNK_PROPERTY_GET},
    {CHUNK_PROPERTY_SET, MSG_QORD_CHUNK_PROPERTY_SET},
};

// A source is chunked only when it begins with this much of the marker line.
constexpr size_t kMarkerCompared = 37;

const ChunkHeading* HeadingOf(int32_t type) {
  for (const ChunkHeading& heading : kChunkHeadings)
    if (heading.type == type) return &heading;
  return nullptr;
}

bool NoScriptCode(const CQORDNode& node) { return node.GetContext()->options & QORD_OPTION_NO_SCRIPT_CODE; }

bool StartsWithMarker(const std::string& text, size_t compared) {
  return text.compare(0, compared, LSTEXT_SECTION_MARKER, compared) == 0;
}

// Every instance of the item as one text; false when the item cannot be read.
bool ReadInstanceTexts(NOTEHANDLE note, const char* itemName, std::vector<std::string>* texts) {
  return ForEachScriptInstance(note, itemName, [texts](const char* text, uint32_t length) {
           texts->emplace_back(text, length);
         }) == 0;
}

// A new chunk node below `parent`, its document written by the run's chunk writer.
CQORDScriptChunk* AddChunkNode(CQORDNode* parent, CScriptChunkImpl* chunk, int32_t sequence) {
  auto* node = static_cast<CQORDScriptChunk*>(
      parent->AddChild(std::make_unique<CQORDScriptChunk>(parent->GetContext())));
  parent->GetContext()->chunkWriter(node, chunk, sequence);
  return node;
}

}  // namespace

KRVSTATUS WriteScriptChunkDocument(CQORDScriptChunk* node, CScriptChunkImpl* chunk, int32_t sequence) {
  return node->Analyze(chunk, sequence);
}

KRVSTATUS CQORDNode::AddScriptChunks(const CKRVString& text, const char* heading, bool firstPart) {
  if (NoScriptCode(*this) || text.IsEmpty()) return 0;
  if (!StartsWithMarker(std::string(text.GetText(), text.GetLength()), kMarkerCompared)) return 0;
  ChunkRefList chunks;
  // A text that does not parse gives no chunks; the element's other parts still come.
  (void)BuildScriptChunks(text.GetText(), chunks, firstPart);
  AddChunkNodes(chunks, heading);
  for (ChunkRef* chunk : chunks) DestroyChunkRef(chunk);
  return 0;
}

void CQORDNode::AddChunkNodes(const ChunkRefList& chunks, const char* heading) {
  CQORDNode* group = nullptr;
  if (heading && *heading) {
    if (GetGroupNode(heading, &group) == 0) group->AddChunkNodes(chunks, nullptr);
    return;
  }
  int32_t counter = 0;
  for (const ChunkRef* ref : chunks) {
    CScriptChunkImpl* chunk = ref->chunk;
    const int32_t type = chunk->GetType();
    if (const ChunkHeading* kind = HeadingOf(type)) {
      CKRVString name;
      LoadMessageString(kind->message, &name);
      if (GetGroupNode(name.GetText(), &group) != 0) continue;
      CQORDScriptChunk* node = AddChunkNode(group, chunk, ++counter);
      if (!chunk->children.empty()) node->AddChunkNodes(chunk->children, nullptr);
    } else if (type == CHUNK_MODULE) {
      AddChunkNode(this, chunk, ++counter);
      AddChunkNodes(chunk->children, nullptr);
    } else if (type == CHUNK_UNKNOWN) {
      AddChunkNodes(chunk->children, nullptr);
    }
  }
}

KRVSTATUS CQORDNode::AddScriptFromItem(NOTEHANDLE designNote, const char* itemName) {
  std::vector<std::string> texts;
  if (NoScriptCode(*this) || !ReadInstanceTexts(designNote, itemName, &texts)) return 0;
  std::vector<std::string> joined;
  for (std::string& text : texts) {
    if (!joined.empty() && !text.empty() && !StartsWithMarker(text, LSTEXT_SECTION_MARKER_LENGTH))
      joined.back() += text;
    else
      joined.push_back(std::move(text));
  }
  for (size_t i = 0; i < joined.size(); ++i)
    AddScriptChunks(CKRVString(joined[i].data(), joined[i].size()), nullptr, i == 0);
  return 0;
}

KRVSTATUS CQORDObject::AddScriptChildren(NOTEHANDLE designNote, const char* itemName, KRVSTATUS headingMessage) {
  if (NoScriptCode(*this)) return 0;
  CKRVString heading;
  LoadMessageString(headingMessage, &heading);
  std::vector<std::string> texts;
  if (!ReadInstanceTexts(designNote, itemName, &texts)) return 0;
  for (size_t i = 0; i < texts.size(); ++i)
    AddScriptChunks(CKRVString(texts[i].data(), texts[i].size()), heading.GetText(), i == 0);
  return 0;
}

void CQORDObject::AddJavaClasses(const char* fileName, const char* sourceText) {
  if (NoScriptCode(*this)) return;
  CKRVString heading;
  LoadMessageString(MSG_QORD_JAVA_CLASSES, &heading);
  CQORDNode* group = nullptr;
  if (GetGroupNode(heading.GetText(), &group) != 0) return;
  auto* node = static_cast<CQORDJavaClass*>(group->AddChild(std::make_unique<CQORDJavaClass>(GetContext())));
  node->Analyze(fileName, sourceText, 0);
}
