#include "platform/TextFileWriter.h"
