// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ElevatedStart.h"

#include <QApplication>
#include <QMessageBox>

#include <unistd.h>

#include <cstdio>

#include "BuildSettings.h"
#include "engine/MessageTexts.h"
#include "platform/CallingUser.h"
#include "platform/CallingUserFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/PosixProcessRunner.h"
#include "platform/SelfElevation.h"
#include "ui/main/CallingUserLauncher.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/QtFileChooser.h"
#include "ui/main/ToolkitStart.h"
#include "ui/main/WindowTexts.h"

namespace hushline::ui {

namespace {

// On standard error for a terminal, in a box for the desktop's menu.
int Refuse(const char* text) {
    std::fprintf(stderr, "hushline: %s\n", text);
    ToolkitStart toolkit;
    QApplication application(toolkit.ArgumentCount(), toolkit.Arguments());
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kMessageCaption), QString::fromUtf8(text), QMessageBox::Ok);
    box.exec();
    return 1;
}

class Seams final : public CallingUserSeams {
public:
    explicit Seams(const UserIdentity& user)
        : m_launcher(user, CallingUser::EnvironmentFor(user, CurrentEnvironment(), FileSystem::Default()), m_runner),
          m_reportFiles(FileSystem::Default(), user),
          m_fileChooser(QtFileChooser::Person{
              user.home, [user](const std::string& folder) { return CallingUser::MayList(user, folder); }}) {}

    void Apply(MainWindowSeams& seams) override {
        seams.launcher = &m_launcher;
        seams.reportFiles = &m_reportFiles;
        seams.fileChooser = &m_fileChooser;
    }

private:
    PosixProcessRunner m_runner;
    CallingUserLauncher m_launcher;
    CallingUserFileSystem m_reportFiles;
    QtFileChooser m_fileChooser;
};

}  // namespace

std::optional<int> ElevateBeforeStart() {
    SelfElevation::Inputs inputs = SelfElevation::ThisProcess();
    inputs.installedExecutable = HUSHLINE_INSTALLED_EXECUTABLE;
    const SelfElevation::Plan plan = SelfElevation::PlanFor(inputs, FileSystem::Default());
    switch (plan.step) {
        case SelfElevation::Step::RunHere: return std::nullopt;
        case SelfElevation::Step::Elevate: {
            PosixProcessRunner runner;
            return SelfElevation::Relaunch(plan, runner);
        }
        case SelfElevation::Step::PkexecMissing: return Refuse(kMessagePkexecMissing);
        case SelfElevation::Step::NoXWayland: return Refuse(kMessageNoXWayland);
    }
    return std::nullopt;
}

std::unique_ptr<CallingUserSeams> CallingUserSeams::ForThisProcess() {
    const std::optional<UserIdentity> user =
        CallingUser::Find(static_cast<unsigned>(::geteuid()), CurrentEnvironment());
    if (!user) return nullptr;
    // pkexec starts in root's home; the program works where the person is (the Save
    // dialog of the report starts in their home itself).
    if (!user->home.empty()) {
        [[maybe_unused]] const int moved = ::chdir(user->home.c_str());
    }
    return std::make_unique<Seams>(*user);
}

}  // namespace hushline::ui
