// Analysis kinds ($QORDType, CQORDObject::GetKind) of the design elements kept as files;
// the values are stored in analysis documents and read by the template's views.
#pragma once
#include <cstdint>

enum QordFileKind : int32_t {
  QORD_KIND_FILE_RESOURCE = 45,
  QORD_KIND_STYLE_SHEET = 46,
  QORD_KIND_COMPOSITE_APP = 62,
  QORD_KIND_WIRING_PROPERTIES = 63,
  QORD_KIND_CA_COMPONENT = 64,
  QORD_KIND_THEME = 65,
  QORD_KIND_JAVA_FILE = 67,
  QORD_KIND_PROPERTIES_FILE = 69,
};
