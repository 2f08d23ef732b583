// The record classes of JavaAgentRecordNodes.h.
#include "compare/records/JavaAgentRecordNodes.h"

#include "rivov/note.h"

CDIFFCDAgentJavaAgentNodeData::CDIFFCDAgentJavaAgentNodeData(const CDRecordNodeSource& source)
    : CDIFFCDRecordNodeData(source) {
  if (!source.note) return;
  if (NoteHeaderGet(source.note, NOTE_FIELD_DB, &m_agentDb)) m_agentDb = NULLHANDLE;
  if (NoteHeaderGet(source.note, NOTE_FIELD_ID, &m_agentNoteId)) m_agentNoteId = 0;
}
CDIFFCDAgentJavaAgentNodeData::~CDIFFCDAgentJavaAgentNodeData() = default;
