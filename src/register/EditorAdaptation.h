#pragma once
// The model adaptation table is plain data shared with the configuration report; it lives in data/.
#include "data/EditorAdaptation.h"
