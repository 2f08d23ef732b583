// What every library and database hook of the suite shares with the libraries that ask
// about it: the version record its GetFileVersion export fills (the Windows layer's), and
// the hook ping carried by the platform's stamp-notes call. Separately built modules
// depend on these values: never change them.
#pragma once
#include <cstdint>

#include "core/messages/FrameworkMessageIds.h"
#include "rivov/types.h"
#include "win/fileversion.h"

// The answer a hook's stamp-notes handler returns for its own marker item: outside the
// platform's statuses, bits 0x4000 and 0x8000 clear. Callers compare the low 14 bits.
constexpr STATUS HOOK_PING_ANSWER = 0x3F00;
static_assert((HOOK_PING_ANSWER & 0xC000) == 0);

// Requests of a ping, and the reply to a request done (a request the hook does not know
// gets MSG_HOOK_UNKNOWN_REQUEST).
enum : uint32_t { HOOK_REQUEST_PING = 0, HOOK_REQUEST_TOGGLE_SUSPEND = 1 };
enum : uint32_t { HOOK_REPLY_DONE = 0 };

// The 8-byte item value of a ping, little-endian; the hook writes the reply.
#pragma pack(push, 1)
struct HookPingValue {
  uint32_t request;
  uint32_t reply;
};
#pragma pack(pop)
static_assert(sizeof(HookPingValue) == 8);

// The marker items, one per hook, passed with their length and no NUL.
constexpr char HOOK_MARKER_SOURCE_CONTROL[] = "$HKNOLVA_MESSAGE";
constexpr char HOOK_MARKER_PROFILER[] = "$HKPROF_MESSAGE";
constexpr char HOOK_MARKER_SNAPSHOT[] = "$HKTOLMEK_MESSAGE";

// The maker's legal notice line of the version records and the About box.
constexpr char SUITE_LEGAL_NOTICE[] = "Copyright (C) 2026 Korvane Software. All rights reserved.";

// Sends `request` to the hook owning `marker` through a stamp of no notes of the local
// "names.nsf" (of the data directory where there is none): the hook's reply when it
// answered, MSG_HOOK_NOT_LOADED when no hook did or the ping could not be made.
uint32_t PingHook(const char* marker, uint32_t request = HOOK_REQUEST_PING);
