// Everything a module's design rewrites call through the rich-text library's slots: the
// design-item services and the language tools, installed together. Product entries hand
// this to the entry frame, which installs it before the product's work starts.
#pragma once

void InstallRewriteServices();
