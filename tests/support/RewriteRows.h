// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/hosts/HostsRewrite.h"
#include "platform/FileSystem.h"
#include "platform/LineEnding.h"
#include "platform/SystemPaths.h"

namespace hushline {
class NetworkRows;
struct NetworkModel;
}  // namespace hushline

namespace hushline::test {

// The rewrite as the window and the command line run it on their list: a copy of the
// rows rewritten, then the list settled on the result when the hosts file was written.
// The statuses are stored nowhere.
RewriteOutcome RewriteRows(NetworkRows& rows, NetworkModel& model, const SystemPaths& paths,
                           LineEnding ending = kNativeLineEnding, FileSystem& files = FileSystem::Default());

// Blocks one network of the catalogue (by its name, e.g. "Facebook") through a rewrite
// with LF line ends, the statuses stored nowhere, and tells what came of it.
RewriteOutcome BlockNetwork(const std::string& name, const SystemPaths& paths,
                            FileSystem& files = FileSystem::Default());

// A hosts file of some 115 KB: larger than any buffer the rewrite reads or writes through.
std::string BigHostsText();

}  // namespace hushline::test
