// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/LinkNotifyEvent.h"

namespace hushline::ui {

// Out of line so the class has one home for its virtual table.
LinkNotifyEvent::~LinkNotifyEvent() = default;

}  // namespace hushline::ui
