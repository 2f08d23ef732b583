// Rewrite of the Java agent action record.
#include "richtext/records/CDActionJavaAgent.h"

#include <iterator>

#include "core/messages/FrameworkMessageIds.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/FixedPart.h"

namespace {

constexpr int32_t kLocationJavaAgent = 47;  // "Java Agent"
constexpr int32_t kDetailSource = 120;      // "Source"
// The two lists keep the code path's detail kind.
constexpr RawPart kJavaAgentParts[] = {{JAVA_AGENT_LENGTHS, 40, TEXT_PART_TEXT},  // "Class Name"
                                       {JAVA_AGENT_LENGTHS + 2, 41, TEXT_PART_TEXT},  // "Code Path"
                                       {JAVA_AGENT_LENGTHS + 4, 0, TEXT_PART_TEXT},
                                       {JAVA_AGENT_LENGTHS + 6, 0, TEXT_PART_TEXT}};

// The source is offered as an empty Java part into a scratch buffer shaped like the item's,
// whose bytes are dropped.
KRVSTATUS OfferJavaSource(CKRVRecordReader&, uint8_t*, const RecordPartWriter& writer, void*) {
  if (writer.path) writer.path->SetDetailKind(kDetailSource);
  if (!(writer.flags & REWRITE_OFFER_JAVA) || !writer.callback) return 0;
  CKRVGrowBuffer scratch;
  if (scratch.InitFixed(GROW_BUFFER_FIXED_PIECE)) return MSG_OUT_OF_MEMORY;
  uint16_t length = 0;
  return RewriteTextPart(TEXT_PART_JAVA_CODE, "", &length, writer.flags, &scratch, writer.path, writer.callback,
                         writer.userData);
}

}  // namespace

KRVSTATUS CKRVCDActionJavaAgent::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                         TextRewriteCallback callback, void* userData) {
  if (path) path->Push(kLocationJavaAgent);
  const RawTail tail{OfferJavaSource, nullptr};
  const KRVSTATUS status = RewriteRawRecord(ODS_ACTION_JAVA_AGENT, nullptr, 0, kJavaAgentParts,
                                            std::size(kJavaAgentParts), flags, out, path, callback, userData, &tail);
  CKRVLocationPath::Pop(path);
  return status;
}
