// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/QtTestApplication.h"

#include <QApplication>

namespace hushline::test {

QtTestApplication::QtTestApplication(const char* programName) : m_programName(programName) {}

void QtTestApplication::SetUp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(m_programName), nullptr};
    m_application = new QApplication(argc, argv);
}

void QtTestApplication::TearDown() {
#ifdef _WIN32
    // The Windows build's static Qt, under Wine, can crash in ~QGuiApplication after some
    // of the tests (its event dispatcher is already gone), although the program itself
    // closes cleanly; the process ends right after this, so the application is left to it.
    m_application = nullptr;
    return;
#endif
    delete m_application;
    m_application = nullptr;
}

}  // namespace hushline::test
