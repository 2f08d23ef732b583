// Which part of the hook a process gets, from its task name, kit type, the [Samrel]
// "ProfileTasks" setting and its command line: the Rivov client and the rivov tool running
// an agent profile, every other program of a client becomes the client's once it is the
// desktop client (its workspace library loads), the second client program only answers the
// ping, listed server tasks profile on the server.
#pragma once

enum class HookProcess { None, Client, Desktop, PingOnly, Server };

// The kind of the calling process.
HookProcess ClassifyHookProcess();
