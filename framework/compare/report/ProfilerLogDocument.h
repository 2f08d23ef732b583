// The profiler's log documents: one per finished server agent run (with its snapshot
// attached) or per agent that could not be profiled. The report template and the profiling
// hook both read these names.
#pragma once

constexpr char PROFLOG_FORM[] = "PROFLOG";

// Items in the order the hook writes them (the attachment goes under "$FILE").
constexpr char PROFLOG_ITEM_SERVER[] = "ProfLog_DatabaseServer";
constexpr char PROFLOG_ITEM_PATH[] = "ProfLog_DatabasePath";
constexpr char PROFLOG_ITEM_TITLE[] = "ProfLog_DatabaseTitle";
constexpr char PROFLOG_ITEM_START[] = "ProfLog_StartTime";
constexpr char PROFLOG_ITEM_AGENT_TITLE[] = "ProfLog_AgentTitle";
constexpr char PROFLOG_ITEM_AGENT_UNID[] = "ProfLog_AgentUNID";
constexpr char PROFLOG_ITEM_AGENT_ID[] = "ProfLog_AgentId";
constexpr char PROFLOG_ITEM_AGENT_USER[] = "ProfLog_AgentUser";
constexpr char PROFLOG_ITEM_ERROR[] = "ProfLog_AgentError";
constexpr char PROFLOG_ITEM_ERROR_TEXT[] = "ProfLog_AgentErrorText";
