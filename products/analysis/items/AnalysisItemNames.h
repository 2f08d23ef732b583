// The vocabulary every analysis document shares: the names of its common items. The views
// of the analysis template and the audit rules read them by these names.
#pragma once

// Key, kind and place in the tree.
constexpr const char* QORD_ITEM_FORM = "Form";
constexpr const char* QORD_ITEM_KEY = "$QORDKey";
constexpr const char* QORD_ITEM_TYPE = "$QORDType";
constexpr const char* QORD_ITEM_SEQUENCE = "$QORDSequence";
constexpr const char* QORD_ITEM_REF = "$REF";
constexpr const char* QORD_ITEM_DB_KEY = "$QORDDBID";  // the database document's key
// The code of the database document, the top of every tree.
constexpr const char* QORD_DATABASE_CODE = "CDBP00";

// Header fields, in the order WriteHeaderFields writes them.
constexpr const char* QORD_ITEM_CATEGORY = "fspvCategory_WB";
constexpr const char* QORD_ITEM_DATABASE = "fspvDatabase_WB";
constexpr const char* QORD_ITEM_SOURCE = "fspvSource_WB";
constexpr const char* QORD_ITEM_DBID = "fspvDBID_WB";
constexpr const char* QORD_ITEM_UNID = "fspvUNID_WB";
constexpr const char* QORD_ITEM_UNID_PARENT = "fspvUNIDParent_WB";

// Display and state.
constexpr const char* QORD_ITEM_NAME = "fspvName_WB";
constexpr const char* QORD_ITEM_ICON = "fspvIcon_WB";
constexpr const char* QORD_ITEM_SORT = "fspvSort_WB";
constexpr const char* QORD_ITEM_DELETED = "fspvDeleted_WB";

// The field cross-reference.
constexpr const char* QORD_ITEM_FIELD_XREF = "fspvFieldXRef";
constexpr const char* QORD_ITEM_HAS_DATES = "fspvHasDates";
