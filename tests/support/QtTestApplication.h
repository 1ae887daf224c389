// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

class QApplication;

namespace hushline::test {

// One QApplication for a whole test program, on Qt's offscreen platform unless the caller
// chose another one. A test program installs it once, as a GoogleTest environment.
class QtTestApplication : public ::testing::Environment {
public:
    // `programName` is what Qt takes for the program's name.
    explicit QtTestApplication(const char* programName);
    void SetUp() override;
    void TearDown() override;

private:
    const char* m_programName;
    QApplication* m_application = nullptr;
};

}  // namespace hushline::test
