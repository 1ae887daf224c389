#include "platform/SystemPaths.h"
