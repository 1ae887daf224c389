// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What may stand at a name before a writer replaces it, and the look the writer's new file
// must have whatever stood there. POSIX only.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace hushline::test {

// A file at the name: its mode, and whether another user (nobody) owns it.
struct PlantedLook {
    const char* label;
    unsigned mode;
    bool someoneElses;
};

inline const PlantedLook kPlantedLooks[] = {
    {"stricter", 0640, false},
    {"writable by everybody", 0666, false},
    {"planted by another user", 0666, true},
};

// Gives the file at `path` that look. False, with nothing done, for another user's file
// when this does not run as root (only root can make one).
inline bool Plant(const std::string& path, const PlantedLook& look) {
    if (look.someoneElses && ::geteuid() != 0) return false;
    EXPECT_EQ(::chmod(path.c_str(), look.mode), 0) << path;
    if (look.someoneElses) {
        EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0) << path;
    }
    return true;
}

// The file at `path` is a new one of this process's user and group, with mode 0644.
inline void ExpectTheWritersNewFile(const std::string& path) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    EXPECT_EQ(st.st_mode & 07777, 0644u) << path;
    EXPECT_EQ(st.st_uid, ::geteuid()) << path;
    EXPECT_EQ(st.st_gid, ::getegid()) << path;
}

}  // namespace hushline::test
