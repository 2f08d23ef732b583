/*
 * Maps a design-element kind to its plural category name through a table indexed by the kind's
 * number, so the order of the entries is the mapping.
 */
#include "nolva/elements/ElementKindCategories.h"

#include <array>

namespace {

constexpr char UNKNOWNS[] = "Unknowns";
// Category names by kind, 0 to 44.
constexpr std::array<const char*, 45> CATEGORY_NAMES = {
    UNKNOWNS, "Forms", "Subforms", "Views", "Navigators", "Shared Fields", "Database Icons", "Agents", "V3 Macros",
    "'About' Documents", "'Using' Documents", "Script Libraries", "Database Scripts", "Folders", "Everything",
    "Documents", "Outlines", "Framesets", "Pages", "Image Resources", "Applet Resources", "Shared Actions",
    "Replication Formulae", UNKNOWNS, UNKNOWNS, "Group Objects", UNKNOWNS, "Profile Documents", UNKNOWNS, UNKNOWNS,
    "Files", "Style Sheets", "Data Connections", "Shared Column", "Web Services", "DB2 Access Views", "XPages",
    "Webservice Consumers", "Composite Applications", "Wiring Properties", "Components", "Custom Controls", "Themes",
    "Java Files", "Properties Files",
};

}  // namespace

const char* ElementKindCategoryName(DesignElementKind kind) {
  // As size_t a negative kind becomes a huge index, so the single upper check covers both ends: 30
  // gives "Files", 45 gives "Unknowns".
  const auto index = static_cast<size_t>(kind);
  return index < CATEGORY_NAMES.size() ? CATEGORY_NAMES[index] : UNKNOWNS;
}
