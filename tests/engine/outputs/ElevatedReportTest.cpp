// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/outputs/ReportWriter.h"
#include "platform/CallingUser.h"
#include "platform/CallingUserFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

constexpr unsigned kNobody = 65534;

MemoryNetworkRows OneRow() {
    MemoryNetworkRows rows;
    const int row = rows.InsertRow(0, " Facebook", false);
    rows.SetCell(row, kColumnStatus, "Blocked");
    return rows;
}

// A report written while the window runs as root for someone belongs to that person. The
// test switches to the account nobody for real, so it needs root.
class ElevatedReport : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "writing as another user needs root; run the tests as root to try it";
        const std::optional<UserIdentity> found = CallingUser::Lookup(kNobody);
        ASSERT_TRUE(found) << "the test needs the account nobody";
        nobody = *found;
        // The person's own folder, in a test folder they may pass through.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        folder = dir.File("home");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), nobody.uid, nobody.gid), 0);
    }

    test::TempDir dir;
    UserIdentity nobody;
    std::string folder;
};

TEST_F(ElevatedReport, BelongsToThePersonWithMode0644LessTheUmask) {
    CallingUserFileSystem files(FileSystem::Default(), nobody);
    const mode_t umask = ::umask(027);
    for (const int format : {ReportWriter::Html, ReportWriter::Csv, ReportWriter::Xml, ReportWriter::Json}) {
        const std::string path = folder + "/report" + ReportWriter::Extension(format);
        ASSERT_TRUE(ReportWriter::WriteReport(files, format, OneRow(), path)) << path;
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, nobody.uid) << path;
        EXPECT_EQ(st.st_gid, nobody.gid) << path;
        EXPECT_EQ(st.st_mode & 07777, 0640u) << path;
        EXPECT_NE(test::ReadBytes(path).find("Facebook"), std::string::npos) << path;
    }
    ::umask(umask);
}

TEST_F(ElevatedReport, RewritingAnOwnReportKeepsItTheirs) {
    CallingUserFileSystem files(FileSystem::Default(), nobody);
    const std::string path = folder + "/report.csv";
    ASSERT_TRUE(ReportWriter::WriteReport(files, ReportWriter::Csv, OneRow(), path));
    ASSERT_TRUE(ReportWriter::WriteReport(files, ReportWriter::Csv, MemoryNetworkRows(), path));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody.uid);
    EXPECT_EQ(test::ReadBytes(path), "Social Network,Current Status\r\n");
}

// What the person could not write themselves, the report cannot be written over: a link
// at the chosen name, a file of root's, a folder of root's. Each fails with the writer's
// message and changes nothing.
TEST_F(ElevatedReport, NeverFollowsALinkNorWritesWhereThePersonMayNot) {
    CallingUserFileSystem files(FileSystem::Default(), nobody);
    const std::string target = dir.File("roots-file");
    test::WriteBytes(target, "root's own\n");
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0) << "even a file anybody may write is not reached through a link";
    ASSERT_EQ(::symlink(target.c_str(), (folder + "/link.html").c_str()), 0);

    const std::string rootsReport = folder + "/roots.csv";
    test::WriteBytes(rootsReport, "root's report\n");
    ASSERT_EQ(::chmod(rootsReport.c_str(), 0644), 0);

    const std::string rootsFolder = dir.File("roots-folder");
    ASSERT_EQ(::mkdir(rootsFolder.c_str(), 0755), 0);

    const struct {
        int format;
        std::string path;
    } cases[] = {{ReportWriter::Html, folder + "/link.html"},
                 {ReportWriter::Csv, rootsReport},
                 {ReportWriter::Json, rootsFolder + "/report.json"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(ReportWriter::WriteReport(files, c.format, OneRow(), c.path)) << c.path;
    }
    EXPECT_EQ(test::ReadBytes(target), "root's own\n");
    EXPECT_EQ(test::ReadBytes(rootsReport), "root's report\n");
    EXPECT_FALSE(std::filesystem::exists(rootsFolder + "/report.json"));
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

}  // namespace
}  // namespace hushline
