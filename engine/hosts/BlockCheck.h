// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/hosts/HostLines.h"
#include "platform/LineEnding.h"

namespace hushline {

class FileSystem;
struct NetworkModel;

// Tells whether the hosts file still blocks what the model says is blocked: it reads the
// lines inside Hushline's section and compares them, network by network, with the lines
// a rewrite would write for the stored statuses. Something outside Hushline (a
// configuration manager, a container runtime) may have rewritten the file meanwhile.
class BlockCheck {
public:
    enum class Outcome {
        Agree,            // every network's lines are as its status says
        Disagree,         // see sectionFound and mismatches
        HostsNotFound,    // nothing at the hosts path
        HostsUnreadable,  // the hosts file cannot be opened or read to its end
    };

    // One network whose lines do not match its stored status.
    struct Mismatch {
        std::string name;
        // True: stored as blocked, and `lines` of its lines are missing. False: stored as
        // not blocked, and `lines` of its lines are in the section although no blocked
        // network needs them.
        bool storedBlocked = false;
        int lines = 0;
        int totalLines = 0;  // how many different lines the network has
    };

    struct Result {
        Outcome outcome = Outcome::Agree;
        bool sectionFound = false;
        // A section is missing while some network is stored as blocked.
        bool sectionMissing = false;
        // In the order of the network list: built-in networks by name, then custom ones.
        std::vector<Mismatch> mismatches;
    };

    // ipv6 says whether a network's lines include the IPv6 ones (as the rewrite writes
    // them on this platform).
    explicit BlockCheck(FileSystem& files, LineEnding ending = kNativeLineEnding,
                        bool ipv6 = HostLines::PlatformWritesIpv6Lines());

    // Compares the section of the hosts file at hostsPath with the statuses in model.
    // Reads the file only; changes nothing.
    Result Compare(const std::string& hostsPath, const NetworkModel& model) const;

private:
    FileSystem& m_files;
    LineEnding m_ending;
    bool m_bIpv6;
};

}  // namespace hushline
