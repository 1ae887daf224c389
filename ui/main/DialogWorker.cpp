// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DialogWorker.h"

#include <memory>
#include <utility>

#include "engine/MessageTexts.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/main/ChangeRunner.h"
#include "ui/main/MessageOwner.h"

namespace hushline::ui {

DialogWorker::DialogWorker(ChangeRunner& runner, Actions& workerActions, QWidget& window,
                           std::span<const int> windowCommands)
    : m_runner(runner),
      m_actions(workerActions),
      m_window(window),
      m_windowCommands(windowCommands.begin(), windowCommands.end()) {}

bool DialogWorker::IsBusy() const { return m_runner.IsBusy(); }

bool DialogWorker::RefusesClose(MessageOwner& messages) const {
    if (!m_runner.IsBusy()) return false;
    messages.ShowMessage(kMessageBusy, MessageIcon::Warning);
    return true;
}

void DialogWorker::DisableEnabled(const QWidget& owner, std::span<const int> ids,
                                  std::vector<QPointer<QWidget>>& disabled) {
    for (int id : ids) {
        QWidget* control = DialogBuilder::Control(owner, id);
        if (control == nullptr || !control->isEnabled()) continue;
        control->setEnabled(false);
        disabled.emplace_back(control);
    }
}

bool DialogWorker::Run(QWidget& dialog, std::span<const int> controls, Work work, std::function<void()> finished) {
    if (m_runner.IsBusy()) return false;
    m_runner.Begin();
    // Disabling the control that has the dialog's focus moves it on; it comes back with the
    // result (the dialog's own, whether or not its window is the active one just now).
    const QPointer<QWidget> focus = dialog.focusWidget();
    // Only what this change turned off comes back: a control greyed for a reason of its
    // own stays so.
    auto disabled = std::make_shared<std::vector<QPointer<QWidget>>>();
    DisableEnabled(m_window, m_windowCommands, *disabled);
    DisableEnabled(dialog, controls, *disabled);
    const auto restore = [this, disabled, focus] {
        m_runner.End();
        for (const QPointer<QWidget>& control : *disabled)
            if (control != nullptr) control->setEnabled(true);
        if (focus != nullptr && focus->isEnabled()) focus->setFocus();
    };
    const QPointer<QWidget> alive(&dialog);
    const bool started = m_runner.Run([&actions = m_actions, work = std::move(work)] { work(actions); },
                                      [restore, alive, finished = std::move(finished)] {
                                          restore();
                                          if (alive != nullptr && finished) finished();
                                      });
    if (!started) restore();
    return started;
}

}  // namespace hushline::ui
