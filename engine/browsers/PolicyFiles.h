// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/browsers/BrowserPolicies.h"
#include "engine/browsers/JsonValue.h"
#include "engine/browsers/PolicyStateFile.h"

namespace hushline {

class FileSystem;

// The browsers' policies as files: a file of our own in each Chromium-family "managed"
// folder (DNS over HTTPS off, URLBlocklist and its exceptions, URLAllowlist), and our share merged into Firefox's system
// policies file (FirefoxPolicyMerge), every file replaced in one step (AtomicFileWriter)
// and left untouched when it holds the new bytes already.
//
// What we made and what we replaced is remembered in a state file of our own, readable by
// its owner only (an administrator's policies may hold what others should not read), written
// before any policy file changes, so that a crash between the two leaves nothing we could
// not take out again.
class PolicyFiles final : public BrowserPolicies {
public:
    struct Locations {
        // Chromium-family "managed" folders; our file in each is kOwnFileName.
        std::vector<std::string> chromiumFolders;
        // The system policies file Firefox reads.
        std::string firefoxFile;
        // Policies files Firefox reads only while firefoxFile does not exist (its
        // installation's distribution folder): a new firefoxFile starts from the first of
        // them that holds JSON, so that their policies keep working.
        std::vector<std::string> firefoxFallbacks;

        // The folders Chromium, Chrome, Edge and Debian's Firefox read, under `root`
        // ("/" for the system's; a test's own folder otherwise).
        static Locations Under(const std::string& root);
    };
    static constexpr const char* kOwnFileName = "hushline.json";

    PolicyFiles(FileSystem& files, Locations locations, std::string statePath);

    Outcome Write(const BrowserBlockList& list) override;
    Outcome Remove() override;
    std::vector<std::string> Disagreeing(const std::optional<BrowserBlockList>& list) override;

    // What a Chromium-family file of ours holds for `list`.
    static std::string ChromiumPolicy(const BrowserBlockList& list);

private:
    struct FirefoxPlan {
        bool readable = false;
        bool present = false;  // the file is there now
        // Whether the file was there before our first write, and its bytes then: while
        // nobody else changed it since, taking our share out gives back exactly those
        // bytes (or no file). Once someone did, our share is taken out of what is there.
        bool existed = false;
        std::optional<std::string> original;
        std::string current;  // the file's bytes now (empty when there is none)
        std::string bytes;    // what the file is to hold
        JsonValue share;
    };
    // What the Firefox file is to hold for `list`, from the file now and what we remember.
    FirefoxPlan PlanFirefox(const JsonValue& state, const BrowserBlockList& list);
    // The folders of `path` (a file's) that do not exist yet, outermost first.
    std::vector<std::string> MissingFolders(const std::string& path);

    FileSystem& m_files;
    Locations m_locations;
    PolicyStateFile m_state;
};

}  // namespace hushline
