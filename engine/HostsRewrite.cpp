#include "engine/HostsRewrite.h"
