#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {

SettingsDlg::SettingsDlg() = default;

}  // namespace hushline::ui
