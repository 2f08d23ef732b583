/*
 * Turns a status into an error node by loading its message text into the key.
 */
#include "compare/nodes/DIFFSideNodeData.h"

#include "core/messages/MessageText.h"

CDIFFErrorNodeData::CDIFFErrorNodeData(KRVSTATUS status, CDIFFNodeData* parent) : CDIFFNodeData(parent) {
  LoadMessageString(status, &m_key);
}
