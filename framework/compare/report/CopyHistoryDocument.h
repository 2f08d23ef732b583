// The documents of a copy-history log: one per design element copied from a library into a
// database, one per group object created or edited. The report template holds their forms
// and a view that lists them; the library manager writes them.
#pragma once

// Forms.
constexpr char HISTORY_FORM_COPY[] = "LibCopyHistory";
constexpr char HISTORY_FORM_GROUP_OBJECT[] = "LibGrpObj";

// Items of both forms (all text).
constexpr char HISTORY_ITEM_FORM[] = "Form";
constexpr char HISTORY_ITEM_ACTION[] = "frptAction";
constexpr char HISTORY_ITEM_GROUP_NAME[] = "frptGrpObjName";
constexpr char HISTORY_ITEM_TYPE[] = "frptType";
constexpr char HISTORY_ITEM_DESCRIPTION[] = "frptDescription";
constexpr char HISTORY_ITEM_TEMPLATE[] = "frptTemplate";
constexpr char HISTORY_ITEM_TARGET_DB[] = "frptTargetDb";
constexpr char HISTORY_ITEM_TARGET_SERVER[] = "frptTargetServer";
constexpr char HISTORY_ITEM_TARGET_FILE[] = "frptTargetFile";
constexpr char HISTORY_ITEM_TARGET_DBID[] = "frptTargetDBID";

// Items of a copied element.
constexpr char HISTORY_ITEM_NAME[] = "frptItemName";
constexpr char HISTORY_ITEM_SOURCE_UNID[] = "frptSourceUNID";
constexpr char HISTORY_ITEM_SOURCE_DB[] = "frptSourceDb";
constexpr char HISTORY_ITEM_SOURCE_SERVER[] = "frptSourceServer";
constexpr char HISTORY_ITEM_SOURCE_FILE[] = "frptSourceFile";
constexpr char HISTORY_ITEM_SOURCE_DBID[] = "frptSourceDBID";
constexpr char HISTORY_ITEM_TARGET_UNID[] = "frptTargetUNID";
constexpr char HISTORY_ITEM_TARGET_LINK[] = "frptTargetLink";
constexpr char HISTORY_ITEM_USER[] = "frptUser";
constexpr char HISTORY_ITEM_TIME_COPIED[] = "frptTimeCopied";

// Items of a group object.
constexpr char HISTORY_ITEM_GROUP_MEMBERS[] = "frptGrpObjMem";
constexpr char HISTORY_ITEM_TIME_UPDATED[] = "frptTimeUpdated";

// Values of the action item.
constexpr char HISTORY_ACTION_DROP[] = "drop";
constexpr char HISTORY_ACTION_PASTE[] = "paste";
constexpr char HISTORY_ACTION_GROUP[] = "group";
constexpr char HISTORY_ACTION_CREATED[] = "Created";
constexpr char HISTORY_ACTION_EDITED[] = "Edited";
constexpr char HISTORY_TYPE_GROUP_OBJECT[] = "Group Object";
