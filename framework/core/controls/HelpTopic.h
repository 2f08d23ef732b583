// Help topics: pages of the product's documentation site, opened in the web browser.
#pragma once
#include "core/string/KRVString.h"

// The documentation release the help pages belong to.
constexpr char HELP_VERSION[] = "35.0";

// Opens the page of `topic` ("area/topic", e.g. "varix/using") in the default browser.
void OpenHelpTopic(const CKRVString& topic);
