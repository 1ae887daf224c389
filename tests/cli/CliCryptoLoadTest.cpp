// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CliFixture.h"

namespace hushline::test {
namespace {

// libcrypto is opened when a password is to be checked or stored, never linked: a run on
// a settings file without a password does not map it, a run on one with a password does.
// The dynamic loader says which libraries it loads (LD_DEBUG=libs, on standard error).
class CliCryptoLoad : public CliFixture {
protected:
    CliRun RunTellingLibraries(const std::vector<std::string>& args, const std::string& input = "") {
        process.SetEnvironment({"TMPDIR=" + dir.File("tmp"), "PATH=/usr/bin:/bin", "LC_ALL=C", "LD_DEBUG=libs"});
        return Run(args, input);
    }
    static bool LoadsLibcrypto(const CliRun& run) { return run.err.find("libcrypto.so") != std::string::npos; }
};

TEST_F(CliCryptoLoad, OnlyAStoredPasswordLoadsLibcrypto) {
    CreateSettings();
    const CliRun without = RunTellingLibraries({"status"});
    ASSERT_EQ(without.exitCode, 0) << without.err;
    ASSERT_NE(without.err.find("libsqlite3"), std::string::npos) << "the loader says what it loads";
    EXPECT_FALSE(LoadsLibcrypto(without));

    const CliRun set = RunTellingLibraries({"password"}, "Correct horse 42\n");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_TRUE(LoadsLibcrypto(set)) << "to store it";

    const CliRun with = RunTellingLibraries({"status"}, "Correct horse 42\n");
    ASSERT_EQ(with.exitCode, 0) << with.err;
    EXPECT_TRUE(LoadsLibcrypto(with)) << "to check the stored password";
}

}  // namespace
}  // namespace hushline::test
