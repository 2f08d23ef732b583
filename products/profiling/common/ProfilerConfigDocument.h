// The profiler's configuration documents on a server: one per profiled agent, in the
// configuration database ([Samrel] "ProfileServerConfig"). The configuration template and
// the server hook both read these names.
#pragma once

constexpr char PROFCONFIG_FORM[] = "AgentProfile";

// The setting naming the configuration database ([Samrel]) and its default, relative to the
// data directory.
constexpr char PROFCONFIG_SECTION[] = "Samrel";
constexpr char PROFCONFIG_SETTING[] = "ProfileServerConfig";
constexpr char PROFCONFIG_DEFAULT_PATH[] = "Korvane/ProfilerConfig.nsf";

// Items the hook reads; an attached ID file ("$FILE") names the agent's signer.
constexpr char PROFCONFIG_ITEM_ENABLED[] = "Enabled";
constexpr char PROFCONFIG_ITEM_AGENT_ID[] = "AgentId";
constexpr char PROFCONFIG_ITEM_AGENT_UNID[] = "AgentUNID";
constexpr char PROFCONFIG_ITEM_RUN_COUNT[] = "AgentRunCount";
constexpr char PROFCONFIG_ITEM_FLAGS[] = "AgentProfileFlags";
constexpr char PROFCONFIG_ITEM_TITLE[] = "AgentTitle";
constexpr char PROFCONFIG_ITEM_DATABASE_PATH[] = "DatabasePath";
constexpr char PROFCONFIG_ITEM_DATABASE_TITLE[] = "DatabaseTitle";
constexpr char PROFCONFIG_ITEM_USER[] = "AgentUser";
constexpr char PROFCONFIG_ITEM_SERVER_TASK[] = "AgentServerTask";
