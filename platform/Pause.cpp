#include "platform/Pause.h"
