#pragma once

#include "engine/NetworkModel.h"

namespace hushline::ui {

// The Settings window. For now it only holds the one NetworkModel of the run, which the
// main window fills at start-up and the block commands work on.
class SettingsDlg {
public:
    SettingsDlg();

    NetworkModel m_model;
};

}  // namespace hushline::ui
