#include "engine/HostsSection.h"
