// The platform runtime of a process: start and end, threads, the console log, service
// routines, the process's identity (task, user, kit, ID file) and signal handlers.
#pragma once
#include "types.h"

// Start and end of the runtime and of each thread that calls the platform.
RIVOV_API STATUS RivovInit(void);
RIVOV_API void RuntimeTerminate(void);
RIVOV_API STATUS ThreadInit(void);
RIVOV_API void ThreadTerminate(void);

// Console output: each line is appended to "console.log" in the data directory.
RIVOV_API void ConsoleLogLine(const char* text);

// Service routines: 3 shows a message (text, mode 5 or 6) and answers the box result;
// 5 answers non-zero when the user asked to stop. NULL when the routine is absent. The
// message routine of this platform writes the text to the console log: nobody answers
// there, so a question counts as closed unanswered.
#define SERVICE_ROUTINE_MESSAGE 3
#define SERVICE_ROUTINE_BREAK 5
#define MESSAGE_ANSWER_NO_USER 298
typedef uint16_t (*MessageRoutine)(const char* text, uint16_t mode);
typedef int (*BreakRoutine)(void);
RIVOV_API void* ServiceRoutineGet(uint16_t which);
// The client workspace library ("NRIVOVWS.DLL", libnrivovws.so): the desktop client's
// programs load it after RivovInit (beside the program, else beside the platform
// library; RuntimeTerminate unloads it), which makes the process one with a user.
// Load: 0, or STATUS_HOST_LIBRARY_MISSING. Loaded: whether the library is in this
// process, however it was loaded.
RIVOV_API STATUS WorkspaceLibraryLoad(void);
RIVOV_API int WorkspaceLibraryLoaded(void);
// A hook loaded at RivovInit cannot tell yet whether its process is the desktop client's:
// a watch calls `loaded` at once when the workspace library is loaded, else when it loads
// (the library announces itself with WorkspaceLibraryStarted as it is loaded). A watch
// ends with WorkspaceLibraryUnwatch, which a hook calls before it is unloaded.
typedef void (*WorkspaceLoadedProc)(void);
RIVOV_API void WorkspaceLibraryWatch(WorkspaceLoadedProc loaded);
RIVOV_API void WorkspaceLibraryUnwatch(WorkspaceLoadedProc loaded);
RIVOV_API void WorkspaceLibraryStarted(void);
// Wait-cursor calls of the workspace library (nothing to show here).
RIVOV_API void NEMEnableWaitCursor(void);
RIVOV_API void NEMDisableWaitCursor(void);

// Process identity. The task name is the executable's base name without folder and
// extension, first character dropped, upper-cased; KitType is 1 client, 2 server (the
// "KitType" variable); the user name is canonical: the identity of a switched ID file,
// else the name a test set, else on a server the "ServerName" variable, else
// "CN=<login name>".
#define KIT_TYPE_CLIENT 1
#define KIT_TYPE_SERVER 2
RIVOV_API uint16_t TaskNameGet(char* buffer, uint16_t size);
RIVOV_API uint16_t CommandLineGet(char* buffer, uint16_t size);
RIVOV_API int KitType(void);
RIVOV_API uint16_t UserNameGet(char* buffer, uint16_t size);
RIVOV_API uint16_t GetCurrentUserName(char* buffer, uint16_t size);

// Signal handlers: a per-process table; the platform never raises signals itself.
typedef void (*SignalHandler)(int signal);
RIVOV_API SignalHandler SignalHandlerSet(int signal, SignalHandler handler);

// ID files: a small file naming an identity and holding a salted password hash.
// Switching changes the identity of the whole process (under a lock); reattaching goes
// back to the key file named by "ServerKeyfileName", else "KeyfileName" (6402 if none).
RIVOV_API STATUS IdFileCreate(const char* path, const char* user_name, const char* password);
// Checks `password` against an ID file without switching: its canonical name (cut to `size`
// bytes with the NUL) on success, else the status a switch would answer; the process's
// identity is left alone.
RIVOV_API STATUS IdFileVerify(const char* path, const char* password, char* name, uint16_t size);
RIVOV_API void SECAttachToID(void);
RIVOV_API STATUS SECKFMSwitchToIDFile(const char* path, const char* password);
RIVOV_API STATUS REGSwitchToID(const char* path, const char* password);
RIVOV_API STATUS SECReattachToRootID(void);

// Exports the suite looks up by name can be hidden by tests; the module loader answers
// "not found" for a name this query reports hidden.
RIVOV_API int SubstituteExportHidden(const char* name);
