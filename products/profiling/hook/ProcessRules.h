// Which part of the hook a process gets, from its task name, kit type, the [Samrel]
// "ProfileTasks" setting and its command line: the Rivov client profiles, the second client
// program only answers the ping, listed server tasks profile on the server.
#pragma once

enum class HookProcess { None, Client, PingOnly, Server };

// The kind of the calling process.
HookProcess ClassifyHookProcess();
