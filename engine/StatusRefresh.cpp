#include "engine/StatusRefresh.h"
