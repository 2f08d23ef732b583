/*
 * Turns a design-element kind into its label and icon cell by using the kind number as an index
 * into a constant table, with one fallback entry for numbers outside it.
 */
#include "holb/KindHeaders.h"

#include <iterator>

namespace {

// By kind number, 0 to 44.
constexpr KindHeader UNKNOWN = {"Unknowns", 22};
// Position is the key: "Forms" is kind 1 and "Group Objects" kind 25. UNKNOWN holds the unnamed
// numbers, and removing one would shift all later entries.
constexpr KindHeader KIND_HEADERS[] = {
    UNKNOWN,
    {"Forms", 2},
    {"Subforms", 4},
    {"Views", 5},
    {"Navigators", 3},
    {"Shared Fields", 6},
    {"Database Icons", 1},
    {"Agents", 0},
    {"V3 Macros", 0},
    {"'About' Documents", 7},
    {"'Using' Documents", 8},
    {"Script Libraries", 9},
    {"Database Scripts", 10},
    {"Folders", 11},
    {"Everything", 22},
    {"Documents", 12},
    {"Outlines", 15},
    {"Framesets", 16},
    {"Pages", 17},
    {"Image Resources", 18},
    {"Applet Resources", 19},
    {"Shared Actions", 20},
    {"Replication Formulae", 21},
    UNKNOWN,
    UNKNOWN,
    {"Group Objects", 24},
    UNKNOWN,
    {"Profile Documents", 26},
    UNKNOWN,
    UNKNOWN,
    {"Files", 27},
    {"Style Sheets", 28},
    {"Data Connections", 29},
    {"Shared Column", 33},
    {"Web Services", 34},
    {"DB2 Access Views", 35},
    {"XPages", 36},
    {"Webservice Consumers", 37},
    {"Composite Applications", 38},
    {"Wiring Properties", 39},
    {"Components", 40},
    {"Custom Controls", 41},
    {"Themes", 42},
    {"Java Files", 27},
    {"Properties Files", 27},
};

}  // namespace

const KindHeader& KindHeaderOf(DesignElementKind kind) {
  // Negative kinds and those from 45 up are caught here; the returned reference is to static data
  // and stays valid.
  if (kind < 0 || kind >= static_cast<DesignElementKind>(std::size(KIND_HEADERS))) return UNKNOWN;
  return KIND_HEADERS[kind];
}
