#include "store/SettingsStore.h"
