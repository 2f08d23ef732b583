// The design elements an XPage or custom control names in its markup (forms, views, images,
// style sheets, included pages, custom controls), found by a visit of the parsed XML.
#pragma once
#include <cstdint>

#include <tinyxml2.h>

#include "core/messages/MessageTable.h"

class CKRVLocationPath;
class DesignReferenceList;

// The status of an empty or malformed markup text (a product status without message text).
constexpr KRVSTATUS XML_TEXT_NOT_PARSED = 68376;

// Parses the NUL-terminated UTF-8 text and runs the visitor over it; XML_TEXT_NOT_PARSED
// (and nothing visited) for an empty or malformed text.
KRVSTATUS VisitXmlText(const char* text, tinyxml2::XMLVisitor* visitor);

class CKRVXPageDepTracker : public tinyxml2::XMLVisitor {
 public:
  // `path` may be none; the references go to `references`.
  CKRVXPageDepTracker(CKRVLocationPath* path, DesignReferenceList* references)
      : m_path(path), m_references(references) {}
  // Adds the reference the element names, if any; always goes on.
  bool VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute* firstAttribute) override;

 private:
  CKRVLocationPath* m_path;
  DesignReferenceList* m_references;
};
