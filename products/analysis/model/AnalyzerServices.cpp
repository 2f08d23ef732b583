// The analyzer services the node model declares but the element analyzers own: the default
// Analyze, writing nothing and answering 0 until a class overrides it. Beside it, the frame
// analyzer's slot.
#include "model/AnalyzerServices.h"
#include "model/QORDNodeClasses.h"

KRVSTATUS CQORDObject::Analyze(NOTEHANDLE, NOTEHANDLE) { return 0; }

// The frame analyzer's slot.
static FrameAnalyzer g_frameAnalyzer = WriteFrameDocument;

FrameAnalyzer SetFrameAnalyzer(FrameAnalyzer analyzer) {
  const FrameAnalyzer replaced = g_frameAnalyzer;
  g_frameAnalyzer = analyzer ? analyzer : WriteFrameDocument;
  return replaced;
}

KRVSTATUS AnalyzeFrame(CQORDFrame* frame, const FrameHandover& handover) { return g_frameAnalyzer(frame, handover); }
