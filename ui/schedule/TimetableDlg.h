// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/changes/ScheduleChange.h"
#include "ui/controls/ShadedDialog.h"
#include "ui/main/WindowMessageOwner.h"

class QCheckBox;
class QListWidget;
class QTimeEdit;

namespace hushline {
class Actions;
class MessageOwner;
}  // namespace hushline

namespace hushline::ui {

class CEnhancedListCtrl;
class CxShadeButton;
class DialogWorker;

// The timetable dialog: every timetable entry and timed block as "schedule list" shows
// them (when, lock, networks, next change), a new entry added (days, from, to, networks or
// all, locked) and an entry removed. Each change goes through the engine's front door at
// once, on the main window's worker (an entry added inside its hours blocks at once, and
// that rewrite may wait on the name servers), with the command line's rules and messages:
// a locked entry is not removed while it holds. The owner reads the stored state anew
// after it closed when Changed() says so.
class TimetableDlg : public ShadedDialog {
    Q_OBJECT

public:
    // The columns of the list.
    static constexpr int kColumnId = 0;
    static constexpr int kColumnWhen = 1;
    static constexpr int kColumnLock = 2;
    static constexpr int kColumnNetworks = 3;
    static constexpr int kColumnNext = 4;

    // `networks`: the names the main list shows, in its order; `checked`: those checked
    // for a new entry at first (the main list's selection). `commandLine` runs hushline-cli
    // on the window's files, for what to run where no unit runs the timetable. messages may
    // be null: then the dialog shows real message boxes. `actions` reads the timetable on
    // this thread, `worker` makes the changes.
    TimetableDlg(Actions& actions, DialogWorker& worker, std::vector<std::string> networks,
                 const std::vector<std::string>& checked, std::string commandLine, MessageOwner* messages = nullptr,
                 QWidget* parent = nullptr);
    ~TimetableDlg() override;

    int DoModal();
    bool OnInitDialog();

    // Whether an entry was added or removed since the dialog opened.
    bool Changed() const { return m_bChanged; }

    void OnAdd();
    void OnRemove();
    void OnAllNetworks(bool all);
    void OnClose();
    // The entries read anew into the list; false (the list emptied) when settings.db
    // could not be read.
    bool FillEntries();

protected:
    // As Close, refused while a change is being made: its result comes back to this dialog.
    void reject() override;

private:
    void DoDataExchange();
    void SetUpList();
    // The entry of the dialog's fields; false, after saying why, when they make none.
    bool EntryOfFields(ScheduleEntry& entry);
    // Back from the worker: what came of an added or a removed entry.
    void ShowAdded(const ScheduleOutcome& outcome);
    void ShowRemoved(ScheduleOutcome outcome, int id);

    Actions& m_actions;
    DialogWorker& m_worker;
    std::vector<std::string> m_networks;
    std::string m_commandLine;
    WindowMessageOwner m_messages;
    bool m_bChanged = false;

    CEnhancedListCtrl* m_list = nullptr;
    CxShadeButton* m_btnRemove = nullptr;
    CxShadeButton* m_btnAdd = nullptr;
    CxShadeButton* m_btnClose = nullptr;
    QTimeEdit* m_edtFrom = nullptr;
    QTimeEdit* m_edtTo = nullptr;
    QCheckBox* m_chkLocked = nullptr;
    QCheckBox* m_chkAllNetworks = nullptr;
    QListWidget* m_lstNetworks = nullptr;
};

}  // namespace hushline::ui
