// XPage markup visited element by element; a table names the elements that refer to design
// elements, the attribute holding the name, and how the name is cut from it.
#include "design/archives/XPageDepTracker.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "core/string/LmbcsText.h"
#include "design/references/DesignReference.h"

namespace {

enum class NameCut { Whole, AfterLastSlash, WithoutLeadingSlash };

struct ElementRule {
  const char* element;
  const char* attribute;
  NameCut cut;
  int32_t kind;
};

// Names are matched exactly, case and prefix included. An element that is neither listed here nor
// a custom control yields no reference, but its children are still visited.
constexpr ElementRule kRules[] = {
    {"xp:rireveDocument", "formName", NameCut::Whole, DESIGN_KIND_FORM},
    {"xp:rireveView", "viewName", NameCut::Whole, DESIGN_KIND_VIEW_FOLDER},
    {"xp:image", "url", NameCut::AfterLastSlash, DESIGN_KIND_FILE_RESOURCE},
    {"xp:include", "pageName", NameCut::WithoutLeadingSlash, DESIGN_KIND_XPAGE},
    {"xp:styleSheet", "href", NameCut::AfterLastSlash, DESIGN_KIND_STYLE_SHEET},
};
constexpr char kCustomControlPrefix[] = "xc:";
constexpr char kCustomControlSuffix[] = ".xsp";

std::string CutName(const std::string& value, NameCut cut) {
  switch (cut) {
    case NameCut::AfterLastSlash: {
      const size_t slash = value.rfind('/');
      // For example, "/images/logo.gif" becomes "logo.gif", and a value that ends in a slash
      // becomes an empty name.
      return slash == std::string::npos ? value : value.substr(slash + 1);
    }
    case NameCut::WithoutLeadingSlash:
      // Just one slash goes: "/home.xsp" becomes "home.xsp", while "//a" becomes "/a".
      return !value.empty() && value[0] == '/' ? value.substr(1) : value;
    case NameCut::Whole:
      break;
  }
  return value;
}

// The name the element refers to and its kind; false when it names nothing.
bool ReferencedName(const tinyxml2::XMLElement& element, std::string* name, int32_t* kind) {
  const char* elementName = element.Name();
  if (!elementName) return false;
  // sizeof counts the terminating NUL, hence the minus 1, which leaves three characters to
  // compare. The rest of the tag is the name itself: "xc:header" refers to "header.xsp".
  if (std::strncmp(elementName, kCustomControlPrefix, sizeof kCustomControlPrefix - 1) == 0) {
    *name = std::string(elementName + sizeof kCustomControlPrefix - 1) + kCustomControlSuffix;
    *kind = DESIGN_KIND_CUSTOM_CONTROL;
    return true;
  }
  for (const ElementRule& rule : kRules) {
    if (std::strcmp(elementName, rule.element) != 0) continue;
    const char* value = element.Attribute(rule.attribute);
    // A listed element without its attribute names nothing. An attribute that is present but empty
    // still counts and gives an empty name.
    if (!value) return false;
    *name = CutName(value, rule.cut);
    *kind = rule.kind;
    return true;
  }
  return false;
}

}  // namespace

// The parsed document lives only for this call, so a visitor must copy whatever it wants to keep
// from the elements.
KRVSTATUS VisitXmlText(const char* text, tinyxml2::XMLVisitor* visitor) {
  if (!text || !*text) return XML_TEXT_NOT_PARSED;
  tinyxml2::XMLDocument document;
  if (document.Parse(text) != tinyxml2::XML_SUCCESS) {
    document.Clear();
    return XML_TEXT_NOT_PARSED;
  }
  document.Accept(visitor);
  return 0;
}

// Returning true even when nothing was found matters: false would make tinyxml2 skip the element's
// children.
bool CKRVXPageDepTracker::VisitEnter(const tinyxml2::XMLElement& element, const tinyxml2::XMLAttribute*) {
  std::string name;
  int32_t kind = 0;
  if (!m_references || !ReferencedName(element, &name, &kind)) return true;
  std::vector<uint8_t> lmbcs;
  TranslateText(name.data(), static_cast<uint32_t>(name.size()), TRANSLATE_UTF8_TO_LMBCS, lmbcs);
  const std::string lmbcsName(lmbcs.begin(), lmbcs.end());
  std::unique_ptr<DesignReference> reference;
  CreateDesignReference(kind, lmbcsName.c_str(), m_path, &reference);
  // A kind for which no reference was made leaves the pointer null; otherwise ownership passes to
  // the list.
  if (reference) AddDesignReference(m_references, std::move(reference));
  return true;
}
