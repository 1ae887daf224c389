#include "engine/MemoryNetworkRows.h"
