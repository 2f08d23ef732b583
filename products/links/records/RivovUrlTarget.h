// RivovUrlTarget: one Rivov URL taken apart into the nine texts the Rivov-link check
// resolves: the whole URL, server, database, view, element, command, arguments, anchor and
// attachment.
#pragma once
#include <vector>

#include "core/string/KRVString.h"

struct RivovUrlTarget {
  CKRVString url;
  CKRVString server;
  CKRVString database;
  CKRVString view;
  CKRVString element;     // a document or design element
  CKRVString command;     // from the query mark up to "&" or "#"
  CKRVString arguments;   // from the first "&"
  CKRVString anchor;      // the "#" part
  CKRVString attachment;  // the "/$file/" part

  // Fills the nine texts from a URL text.
  void Parse(const CKRVString& text);
};

typedef std::vector<RivovUrlTarget> RivovUrlTargetList;
