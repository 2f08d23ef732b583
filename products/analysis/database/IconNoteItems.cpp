// The icon note's launch settings and named items in the database document. Without an
// icon note every one of these items is left deleted.
#include <cstring>
#include <vector>

#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "database/DatabaseDocument.h"
#include "rivov/item.h"
#include "writers/KeywordTables.h"

namespace {

// Every item this step writes, deleted before the icon note is read.
constexpr const char* kIconItems[] = {
    "fdbpLaunch",          "fdbpNavigator",          "fdbpForm",           "fdbpView",
    "fdbpWebNavigator",    "fdbpWebFrameset",        "fdbpWebPage",        "fdbpWebView",
    "fdbpWebXPage",        "fdbpFrameset",           "fdbpPage",           "fdbpXPage",
    "fdbpXPageRunOnServer", "fdbpDefaultLanguage",   "fdbpDefaultRegion",  "fdbpDefaultSort",
    "fdbpUpdatedByLimit",  "fdbpRevisionsLimit",     "fdbpSoftDeleteExpire"};

// The client launch: the first $Flags character found gives the keyword; "l" depends on
// "s" and "W" (Navigator, Page, OwnWindow, OwnWindowPage).
constexpr FlagKeyword kClientLaunch[] = {{'p', "AlwaysPolicy"}, {'F', "Frameset"}, {'l', nullptr},
                                         {'a', "Attachment"},   {'d', "DocLink"},  {'?', "XPage"}};
constexpr const char* kNavigatorLaunch[] = {"Navigator", "Page", "OwnWindow", "OwnWindowPage"};
constexpr const char* CLIENT_LAUNCH_DEFAULT = "LastViewed";
// Launch options that each add their keyword.
constexpr FlagKeyword kLaunchOptions[] = {{'K', "RestoreView"}, {'c', "ChangedPolicy"}, {'n', "NeverPolicy"}};

// The web launch: first character found, with the item receiving its target and the icon
// item the target comes from.
struct WebLaunch {
  char flag;
  const char* keyword;
  const char* targetItem;
  const char* sourceItem;
};
constexpr WebLaunch kWebLaunches[] = {
    {'P', "WebAbout", nullptr, nullptr},
    {'L', "WebNavigator", "fdbpWebNavigator", "$DefaultWebNavigator"},
    {'D', "WebAboutDocLink", nullptr, nullptr},
    {'T', "WebDocLink", nullptr, nullptr},
    {'V', "WebViewDoc", "fdbpWebView", "$LaunchWebViewName"},
    {'S', "WebFrameset", "fdbpWebFrameset", "$DefaultWebFrameset"},
    {'E', "WebPage", "fdbpWebPage", "$DefaultWebLaunchPage"},
    {'!', "WebXPage", "fdbpWebXPage", "$DefaultXPage"}};
constexpr WebLaunch WEB_LAUNCH_DEFAULT = {'\0', "WebRivovLaunch", nullptr, nullptr};

// Icon items copied as text ("" when missing), and numbers copied when present.
struct CopiedItem {
  const char* item;
  const char* source;
};
constexpr CopiedItem kIconTexts[] = {{"fdbpNavigator", "$DefaultNavigator"},
                                     {"fdbpFrameset", "$DefaultFrameset"},
                                     {"fdbpPage", "$DefaultWebPage"},
                                     {"fdbpXPage", "$DefaultClientXPage"},
                                     {"fdbpXPageRunOnServer", "$LaunchXPageRunOnServer"}};
constexpr CopiedItem kIconNumbers[] = {{"fdbpUpdatedByLimit", "$UpdatedByLimit"},
                                       {"fdbpRevisionsLimit", "$RevisionsLimit"},
                                       {"fdbpSoftDeleteExpire", "$SoftDeleteExpireHours"}};

bool Has(const char* flags, char flag) { return std::strchr(flags, flag) != nullptr; }

const char* ClientLaunch(const char* flags) {
  for (const FlagKeyword& launch : kClientLaunch) {
    if (!Has(flags, launch.flag)) continue;
    if (launch.keyword) return launch.keyword;
    return kNavigatorLaunch[(Has(flags, 's') ? 2 : 0) + (Has(flags, 'W') ? 1 : 0)];
  }
  return CLIENT_LAUNCH_DEFAULT;
}

const WebLaunch& FindWebLaunch(const char* flags) {
  for (const WebLaunch& launch : kWebLaunches)
    if (Has(flags, launch.flag)) return launch;
  return WEB_LAUNCH_DEFAULT;
}

CKRVString IconText(NOTEHANDLE icon, const char* name) {
  CKRVString text;
  if (ReadTextItem(icon, name, text) != 0) text.AssignCString("");
  return text;
}

// "en-GB" gives the language and the region; one part only the language; more parts
// only their first.
void WriteLanguage(NOTEHANDLE note, NOTEHANDLE icon) {
  const CKRVString language = IconText(icon, "$DefaultLanguage");
  if (language.IsEmpty()) return;
  const char* text = language;
  const char* hyphen = std::strchr(text, '-');
  WriteTextListItem(note, "fdbpDefaultLanguage", hyphen ? CKRVString(text, hyphen - text) : language);
  if (hyphen && !std::strchr(hyphen + 1, '-')) WriteTextListItem(note, "fdbpDefaultRegion", CKRVString(hyphen + 1));
}

}  // namespace

void CDatabaseDocument::WriteIconItems() {
  for (const char* item : kIconItems) DeleteItemAll(m_note, item);
  if (!m_icon) return;
  const WebLaunch& web = FindWebLaunch(m_iconFlags);
  if (web.targetItem) WriteTextListItem(m_note, web.targetItem, IconText(m_icon, web.sourceItem));
  if (m_hasIconFlags) {
    std::vector<CKRVString> launch{CKRVString(ClientLaunch(m_iconFlags))};
    AddFlagKeywords(m_iconFlags, kLaunchOptions, &launch);
    launch.emplace_back(web.keyword);
    WriteTextListFromList(m_note, "fdbpLaunch", launch);
  }
  for (const CopiedItem& copied : kIconTexts) WriteTextListItem(m_note, copied.item, IconText(m_icon, copied.source));
  WriteLanguage(m_note, m_icon);
  const CKRVString collation = IconText(m_icon, "$DefaultCollation");
  if (!collation.IsEmpty()) WriteTextListItem(m_note, "fdbpDefaultSort", collation);
  for (const CopiedItem& copied : kIconNumbers) {
    double number = 0;
    if (ItemGetNumber(m_icon, copied.source, &number)) ItemSetNumber(m_note, copied.item, number);
  }
}
