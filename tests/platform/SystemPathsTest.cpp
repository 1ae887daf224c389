// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

// What a crontab line, run in root's home, is given: a relative path made absolute against
// the folder the command ran in, nothing in it resolved; an absolute one kept as typed.
TEST(SystemPaths, ARelativePathIsMadeAbsoluteAgainstTheWorkingDirectory) {
    char before[PATH_MAX] = {0};
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    test::TempDir dir;
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    char here[PATH_MAX] = {0};
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    const std::string working = here;
    const struct {
        std::string given;
        std::string absolute;
    } cases[] = {
        {"hosts", working + "/hosts"},
        {"./settings.db", working + "/settings.db"},
        {".//./a b/$x", working + "/a b/$x"},
        {"../up/hosts", working + "/../up/hosts"},
        {"link/../hosts", working + "/link/../hosts"},
        {"/etc/hosts", "/etc/hosts"},
        {"//double/slash", "//double/slash"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemPaths::AbsolutePath(c.given), c.absolute) << c.given;
    ASSERT_EQ(::chdir(before), 0);
}

}  // namespace
}  // namespace hushline
