/*
 * Works out tab strip heights from an optional query in an atomic slot: 21 without one or on
 * false, else 63 for row 2.
 */
#include "render/tree/PreviewTabs.h"

#include <atomic>

namespace {

std::atomic<AllTabRowsQuery> g_allTabRowsQuery{nullptr};

}  // namespace

void SetAllTabRowsQuery(AllTabRowsQuery query) { g_allTabRowsQuery.store(query); }

bool AreAllTabRowsShown() {
  const AllTabRowsQuery query = g_allTabRowsQuery.load();
  return query && query();
}

int TabStripHeightAboveRow(int row) {
  return AreAllTabRowsShown() ? PREVIEW_TAB_STRIP_HEIGHT * (row + 1) : PREVIEW_TAB_STRIP_HEIGHT;
}
