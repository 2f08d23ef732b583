// The installer's header: its calls for custom actions are in msiquery.h.
#pragma once
#include "msiquery.h"
