// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/ScheduleEntry.h"
#include "ui/controls/ShadedDialog.h"
#include "ui/main/WindowMessageOwner.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

namespace hushline {
class Clock;
class MessageOwner;
}  // namespace hushline

namespace hushline::ui {

class CxShadeButton;

// The timed-block dialog: the selected networks (or all) blocked for a while, chosen from a
// few presets or typed as the command line's --for takes it, or until a time of day (its
// next showing) or a date and time, and optionally locked. It changes nothing itself:
// "Block" (or Enter) checks the choice with the engine's rules (ScheduleArguments,
// TimedBlockEnd) and closes with Accepted once they take it; the owner then makes the block
// through the front door, as "block NAME --for/--until" does. "Cancel", Esc and the close
// box close it with Rejected.
class TimedBlockDlg : public ShadedDialog {
    Q_OBJECT

public:
    // The presets, in seconds.
    static constexpr std::int64_t kPresets[] = {15 * 60, 3600, 2 * 3600, 4 * 3600};

    // `selected`: the names of the networks selected in the main window, in its order; with
    // none, the block is for all. `clock` decides what "now" is. messages may be null: then
    // the dialog shows real message boxes.
    TimedBlockDlg(const Clock& clock, std::vector<std::string> selected, MessageOwner* messages = nullptr,
                  QWidget* parent = nullptr);
    ~TimedBlockDlg() override;

    int DoModal();
    bool OnInitDialog();

    // After Accepted: the block to make (its networks or all, its end and its lock).
    const ScheduleEntry& Entry() const { return m_entry; }

    void OnBlock();
    void OnCancel();
    // A choice changed: the end it comes to is shown under it.
    void OnChoiceChanged();

protected:
    void accept() override;
    void reject() override;

private:
    // The way the end is chosen: one of the presets, a typed duration, or a time.
    enum class EndKind { Preset, Duration, Until };

    void DoDataExchange();
    void Choose(int buttonId);
    // The end of the choice now, or a message saying why there is none.
    std::optional<std::int64_t> ChosenEnd(std::string& refusal) const;

    const Clock& m_clock;
    std::vector<std::string> m_selected;
    WindowMessageOwner m_messages;
    ScheduleEntry m_entry;
    QFont m_headingFont;
    int m_nChosen = 0;

    QLabel* m_lblHeading = nullptr;
    QLabel* m_lblEnd = nullptr;
    QRadioButton* m_rdoSelected = nullptr;
    QRadioButton* m_rdoAll = nullptr;
    QLineEdit* m_edtDuration = nullptr;
    QTimeEdit* m_edtUntilTime = nullptr;
    QCheckBox* m_chkOnDate = nullptr;
    QDateEdit* m_edtUntilDate = nullptr;
    QCheckBox* m_chkLocked = nullptr;
    CxShadeButton* m_btnBlock = nullptr;
    CxShadeButton* m_btnCancel = nullptr;
};

}  // namespace hushline::ui
