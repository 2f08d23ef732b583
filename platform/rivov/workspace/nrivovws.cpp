// The client's workspace library (libnrivovws.so). The desktop client's programs (the
// launchers, krvrun) load it after the runtime starts; that it is loaded is what makes a
// process the client's, one whose questions a user answers (WorkspaceLibraryLoaded asks the
// loader). It holds no code of its own.
