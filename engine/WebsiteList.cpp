#include "engine/WebsiteList.h"
