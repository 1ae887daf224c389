// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <string>

#include "engine/hosts/HostsRewrite.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

std::string Attribute(const std::string& path, const char* name) {
    char value[512];
    const ssize_t got = ::getxattr(path.c_str(), name, value, sizeof value);
    return got < 0 ? "<none>" : std::string(value, static_cast<std::size_t>(got));
}

// A hosts file with a user attribute and an ACL (an extra reader, as a monitoring service
// might be given) keeps both through a rewrite that replaces the file by a rename.
TEST(KeptAttributes, AUserAttributeAndAnAclSurviveTheRewriteByteForByte) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    const std::string user = std::string("label\0with a zero byte", 22);
    // Owner rw-, user 4242 r--, group r--, mask r--, others r--.
    const std::string acl(
        "\x02\0\0\0"
        "\x01\0\x06\0\xff\xff\xff\xff"
        "\x02\0\x04\0\x92\x10\0\0"
        "\x04\0\x04\0\xff\xff\xff\xff"
        "\x10\0\x04\0\xff\xff\xff\xff"
        "\x20\0\x04\0\xff\xff\xff\xff",
        44);
    const bool hasUser = ::setxattr(paths.hostsFile.c_str(), "user.origin", user.data(), user.size(), 0) == 0;
    const bool hasAcl = ::setxattr(paths.hostsFile.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    if (!hasUser && !hasAcl) GTEST_SKIP() << "this file system keeps neither user attributes nor ACLs";
    struct stat before {};
    ::stat(paths.hostsFile.c_str(), &before);

    ASSERT_TRUE(test::BlockNetwork("Mix", paths) == RewriteOutcome::Written);

    struct stat after {};
    ::stat(paths.hostsFile.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced by a rename";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_NE(test::ReadBytes(paths.hostsFile).find("0.0.0.0 www.mix.com"), std::string::npos);
    if (hasUser) {
        EXPECT_EQ(Attribute(paths.hostsFile, "user.origin"), user);
    }
    if (hasAcl) {
        EXPECT_EQ(Attribute(paths.hostsFile, "system.posix_acl_access"), acl);
    }
}

}  // namespace
}  // namespace hushline
