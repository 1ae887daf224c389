#pragma once

#include "engine/HostsRewrite.h"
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

}  // namespace hushline::test
