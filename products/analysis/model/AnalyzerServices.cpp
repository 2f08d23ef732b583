// The analyzer services the node model declares but the element analyzers own: the Analyze
// of the service kinds not stored as file data, the form body walk, and the script-chunk and
// Java-class documents.
// Until those analyzers are built each writes nothing and answers 0; so does the frame
// analyzer in its slot.
#include "model/AnalyzerServices.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDObject::Analyze(NOTEHANDLE, NOTEHANDLE) { return 0; }

KRVSTATUS CQORDFormBase::AnalyzeBody(NOTEHANDLE, NOTEHANDLE, std::vector<CKRVString>*) { return 0; }

KRVSTATUS CQORDScriptChunk::Analyze(CScriptChunkImpl*, int32_t) { return 0; }

KRVSTATUS CQORDJavaClass::Analyze(const char*, const char*, int32_t) { return 0; }

#define QORD_SERVICE_ANALYZE(name) \
  KRVSTATUS name::Analyze(NOTEHANDLE, NOTEHANDLE) { return 0; }
QORD_SERVICE_ANALYZE(CQORDDataConnection)
QORD_SERVICE_ANALYZE(CQORDXPage)
QORD_SERVICE_ANALYZE(CQORDXPageElement)
QORD_SERVICE_ANALYZE(CQORDCustomControl)
QORD_SERVICE_ANALYZE(CQORDDB2DAV)
QORD_SERVICE_ANALYZE(CQORDWebServiceConsumer)
#undef QORD_SERVICE_ANALYZE

// The frame analyzer's slot.
static KRVSTATUS AnalyzeNoFrame(CQORDFrame*, const FrameHandover&) { return 0; }
static FrameAnalyzer g_frameAnalyzer = AnalyzeNoFrame;

FrameAnalyzer SetFrameAnalyzer(FrameAnalyzer analyzer) {
  const FrameAnalyzer replaced = g_frameAnalyzer;
  g_frameAnalyzer = analyzer ? analyzer : AnalyzeNoFrame;
  return replaced;
}

KRVSTATUS AnalyzeFrame(CQORDFrame* frame, const FrameHandover& handover) { return g_frameAnalyzer(frame, handover); }
