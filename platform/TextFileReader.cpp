#include "platform/TextFileReader.h"
