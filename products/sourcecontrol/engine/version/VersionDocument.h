// The version document of the log: who made which version when, with the copy of the whole
// database attached, zipped or compressed by the platform.
#pragma once
#include "engine/config/DbConfigCache.h"
#include "engine/version/VersionOptions.h"

// Items of the version document beyond those of every log document.
constexpr char LOG_ITEM_ORIGINAL_NAME[] = "$NOLVAOriginalName";
constexpr char LOG_ITEM_ODS_VERSION[] = "$NOLVAODSVersion";
constexpr char VERSION_DATABASE_EXTENSION[] = ".nsf";
constexpr char VERSION_TEMPLATE_EXTENSION[] = ".ntf";
constexpr char VERSION_ZIP_EXTENSION[] = ".zip";

// 0 with the document saved; failures are reported and returned with 0x8000. `extraFlags`
// are COPY_* added to the options' own. The temporary copies are gone on every path.
KRVSTATUS WriteVersionDocument(const LogDbContext& context, const CKRVString& comment,
                               const NolvaVersionOptions& options, uint32_t extraFlags);
