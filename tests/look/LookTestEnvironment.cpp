// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>

namespace {

// One QApplication for the whole test program, on the offscreen platform unless the
// caller chose another one.
class LookTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "hushline_look_tests";
        static char* argv[] = {name, nullptr};
        m_application = new QApplication(argc, argv);
    }
    void TearDown() override {
        delete m_application;
        m_application = nullptr;
    }

private:
    QApplication* m_application = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new LookTestEnvironment);

}  // namespace
