#include "compare/nodes/DIFFCompositeItemNodeData.h"

CDIFFCompositeItemNodeData::CDIFFCompositeItemNodeData(NOTEHANDLE note, const char* name, uint16_t type)
    : CDIFFItemNodeData(note, name) {
  m_dataType = type;
}
