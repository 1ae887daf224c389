#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Pause.h"

namespace {

// One QApplication for the whole test program, on the offscreen platform, with the
// deliberate pauses of the user interface cut to nothing.
class UiTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "hushline_ui_tests";
        static char* argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
        hushline::Pause::OverrideDuration(0);
    }
    void TearDown() override {
#ifdef _WIN32
        // The Windows build's static Qt, under Wine, can crash in ~QGuiApplication after
        // some of these tests (its event dispatcher is already gone), although the program
        // itself closes cleanly; the process ends right after this, so the application is
        // left to it.
        m_application = nullptr;
        return;
#endif
        delete m_application;
        m_application = nullptr;
    }

private:
    QApplication* m_application = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new UiTestEnvironment);

}  // namespace
