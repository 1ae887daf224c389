// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/StringTable.h"

#include "res/ResourceIds.h"

namespace hushline::res {

// Maps an id to a string literal, so the result is never null and never freed.
const char* LoadString(int id) {
    switch (id) {
        case kStringAboutItem: return "&About Tessaly Hushline...";
        default: return "";
    }
}

}  // namespace hushline::res
