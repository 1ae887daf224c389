// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline::test {

// What the hosts file holds before the program first touches it.
inline const std::string kOriginalHosts = "127.0.0.1 localhost\n::1 localhost ip6-localhost\n# the user's own line\n";

// The 30 built-in names in the order of the list: sorted ignoring case.
inline const std::vector<std::string> kListOrder = {
    "Badoo",      "Crunchyroll", "Facebook", "Flickr",  "Foursquare", "Instagram",  "LINE",   "Linkedin",
    "Medium",     "Meetup",      "Mix",      "Myspace", "Nextdoor",   "Pinterest",  "QQ & QZone", "Reddit",
    "Sina Weibo", "Snapchat",    "Tagged",   "TikTok",  "Tinder",     "Tumblr",     "Twitch", "Twitter",
    "VK",         "Wattpad",     "WhatsApp", "XING",    "YouTube",    "YY",
};

// A temporary directory holding the hosts file, settings.db and the directory of the
// rewrite's temporary files, and the built program pointed at them.
class CliFixture : public ::testing::Test {
protected:
    CliFixture();

    // Runs the program on this directory's hosts and settings files.
    CliRun Run(const std::vector<std::string>& args, const std::string& input = "") const;
    CliRun RunOnTerminal(const std::vector<std::string>& args, const std::vector<TerminalAnswer>& answers) const;
    // Runs exactly these arguments, without --hosts and --settings.
    CliRun RunBare(const std::vector<std::string>& args, const std::string& input = "") const;

    // Lets the program create settings.db, as its first run does.
    void CreateSettings() const;
    void SetBuiltinStatus(const std::string& name, int status) const;
    void InsertCustom(const std::string& name, const std::string& siteList, int status) const;
    // ValueInt of a built-in network's row, as text.
    std::string BuiltinStatus(const std::string& name) const;
    // Every built-in network whose stored status is 1, in catalogue order.
    std::vector<std::string> BlockedBuiltins() const;
    // Name, Status and SiteList of every custom network, in the file's order.
    Rows CustomSites() const;

    // The hosts file; on Windows read as text (each CR LF as LF), after checking that every
    // line break in it is CR LF.
    std::string Hosts() const;
    // LF line breaks made CR LF where that is the system's convention.
    static std::string InNativeLineEnding(const std::string& text);
    bool TempDirIsEmpty() const;

public:
    // The hosts file after rewrites whose last one wrote these host lines (each with its
    // leading line break): the user's lines as they were, then the section. However many
    // rewrites there were, the file does not grow.
    static std::string HostsWithSection(const std::string& lines);
    // The lines the rewrite writes for these hosts: "0.0.0.0 HOST" and, on Linux, ":: HOST"
    // after it, each with its leading line break.
    static std::string LinesFor(const std::vector<std::string>& hosts);
    // The lines of a built-in network's host table, as the rewrite writes them.
    static std::string TableLines(const std::string& network);
    // The host lines the rewrite writes for a set of built-in networks, in list order.
    static std::string LinesOf(const std::vector<std::string>& networks);

protected:
    TempDir dir;
    std::string hostsPath;
    std::string settingsPath;
    CliProcess process;
};

}  // namespace hushline::test
