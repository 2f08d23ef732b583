// Helpers of the link tests: resource records and compiled formulas built by hand, and design
// and language slots standing in for the libraries above, which note each reference a link
// names as text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDHRef.h"
#include "richtext/rewrite/DesignServices.h"
#include "richtext/rewrite/LanguageServices.h"
#include "richtext/rewrite/ReferenceCollector.h"

// A compiled formula as the records hold it: its total length first. The stand-in
// evaluation reads the rest as element names separated by ';'.
inline std::string Formula(const std::string& body) {
  std::string formula(2, '\0');
  PutWord(formula, 0, static_cast<uint16_t>(2 + body.size()));
  return formula + body;
}

struct LinkParts {
  uint16_t signature = 0xFFF6;
  uint32_t flags = 0;
  uint16_t type = RESOURCE_TYPE_URL;
  uint16_t referenceClass = 0;
  std::string server, file, prefix, main, trailing;
};

// The record: the 26-byte fixed part (with bytes that must be carried), then the parts.
inline std::string Link(const LinkParts& p) {
  std::string fixed(26, '\0');
  PutWord(fixed, 0, p.signature);
  PutWord(fixed, 4, static_cast<uint16_t>(p.flags));
  PutWord(fixed, 6, static_cast<uint16_t>(p.flags >> 16));
  PutWord(fixed, 8, p.type);
  PutWord(fixed, 10, p.referenceClass);
  PutWord(fixed, 12, static_cast<uint16_t>(p.main.size()));
  PutWord(fixed, 14, static_cast<uint16_t>(p.server.size()));
  PutWord(fixed, 16, static_cast<uint16_t>(p.file.size()));
  fixed.replace(18, 8, "CARRIED!");
  std::string record = fixed + p.server + p.file + p.prefix + p.main + p.trailing;
  PutWord(record, 2, static_cast<uint16_t>(record.size()));
  return record;
}

// The references the stand-in slots were asked for, one line each: "kind name server|file" or
// "kind name #replica", then "@" and the place. The list handed to the records is the notes.
struct LinkReferenceNotes {
  std::vector<std::string> lines;

  DesignReferenceList* AsList() { return reinterpret_cast<DesignReferenceList*>(this); }

  static KRVSTATUS Add(const LinkedElement& element, CKRVLocationPath* path, DBHANDLE, DesignReferenceList* list) {
    std::string line = std::to_string(element.kind) + " " + element.name + " ";
    if (element.replicaId)
      line += "#" + std::to_string(element.replicaId[0]) + "." + std::to_string(element.replicaId[1]);
    else
      line += std::string(element.server) + "|" + element.file;
    char place[LOCATION_TEXT_BUFFER] = "";
    if (path) path->Format(place);
    reinterpret_cast<LinkReferenceNotes*>(list)->lines.push_back(line + "@" + place);
    return 0;
  }
  static void Names(const void* formula, uint16_t length, CKRVLocationPath*, DBHANDLE, std::vector<CKRVString>* names) {
    std::string body(static_cast<const char*>(formula) + 2, length - 2);
    for (size_t start = 0; start <= body.size();) {
      const size_t end = std::min(body.find(';', start), body.size());
      names->emplace_back(body.data() + start, end - start);
      start = end + 1;
    }
  }
  static void Install() {
    DesignServices services;
    services.addLinkReference = Add;
    services.findFormulaNames = Names;
    InstallDesignServices(services);
  }
};

// The collecting pass's user data with the notes as its list.
inline ReferenceCollector CollectorFor(LinkReferenceNotes* notes, CKRVLocationPath* path) {
  ReferenceCollector collector;
  collector.path = path;
  collector.references = notes->AsList();
  return collector;
}
