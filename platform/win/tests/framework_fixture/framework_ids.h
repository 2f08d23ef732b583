// Resource ids of the fixture framework.
#pragma once
#define IDD_BOX 510
#define IDS_OTHER 521
