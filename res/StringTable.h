// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline::res {

// The text of a string resource; empty when there is none with that id.
const char* LoadString(int id);

}  // namespace hushline::res
