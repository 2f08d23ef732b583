// The language tools' part of every rewrite in a module: the compiled-formula rewriter and
// the reference finders for formulas and RivovScript, installed into the rich-text
// rewrite's slots by the module's set-up.
#pragma once

void InstallLanguageToolServices();
