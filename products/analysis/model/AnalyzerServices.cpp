// The analyzer services the node model declares but the element analyzers own: the Analyze
// of the service kinds not stored as file data and the form body walk.
// Until those analyzers are built each writes nothing and answers 0. Beside them, the frame
// analyzer's slot.
#include "model/AnalyzerServices.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDObject::Analyze(NOTEHANDLE, NOTEHANDLE) { return 0; }

KRVSTATUS CQORDFormBase::AnalyzeBody(NOTEHANDLE, NOTEHANDLE, std::vector<CKRVString>*) { return 0; }

#define QORD_SERVICE_ANALYZE(name) \
  KRVSTATUS name::Analyze(NOTEHANDLE, NOTEHANDLE) { return 0; } \
  int32_t name::GetKind() const { return 61; }
QORD_SERVICE_ANALYZE(CQORDWebServiceConsumer)
#undef QORD_SERVICE_ANALYZE

// The frame analyzer's slot.
static FrameAnalyzer g_frameAnalyzer = WriteFrameDocument;

FrameAnalyzer SetFrameAnalyzer(FrameAnalyzer analyzer) {
  const FrameAnalyzer replaced = g_frameAnalyzer;
  g_frameAnalyzer = analyzer ? analyzer : WriteFrameDocument;
  return replaced;
}

KRVSTATUS AnalyzeFrame(CQORDFrame* frame, const FrameHandover& handover) { return g_frameAnalyzer(frame, handover); }
