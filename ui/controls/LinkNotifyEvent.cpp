#include "ui/controls/LinkNotifyEvent.h"

namespace hushline::ui {

// Out of line so the class has one home for its virtual table.
LinkNotifyEvent::~LinkNotifyEvent() = default;

}  // namespace hushline::ui
