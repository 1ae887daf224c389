#include "store/PasswordCipher.h"
