#pragma once

#include <string>

#include "platform/LineEnding.h"
#include "platform/SystemPaths.h"

namespace hushline {

class MessageOwner;
class NetworkRows;
class NetworkStatusStore;
struct NetworkModel;

// Makes the hosts file match the statuses in the network list: the current file without
// Hushline's section, then a new section with the host lines of every blocked row. Then
// the rows, the model and (unless asked otherwise) the stored statuses follow.
class HostsRewrite {
public:
    // The mode that leaves the stored statuses alone (after the Settings window changed
    // custom networks).
    static constexpr int kModeNoSave = -5;
    static constexpr const char* kTempPrefix = "ts_tmp_host_tshl_2021";

    static constexpr const char* kMessageNotFound =
        "Failed to find required resource on your computer. Please try again and if the problem persists then please contact our Support Center.";
    static constexpr const char* kMessageCopyFailed =
        "Failed to remove old listing from your computer. Please make sure you have admin permissions and try running this application again as Administrator.\n\nSome times Antivirus may cause this problem. In such case, please try disabling Antivirus temporarily and run this application again.";
    static constexpr const char* kMessageOpenFailed =
        "Failed to open required resource on your computer. Please make sure you have admin permissions and try running this application as Administrator.";
    static constexpr const char* kMessageReplaceFailed =
        "Unable to Block or Unblock social networks. Please make sure you have admin permissions and try running this application as Administrator.\n\nSome times Antivirus may cause this problem. In such case, please try disabling Antivirus temporarily and run this application again.";
    static constexpr const char* kMessageNotStored =
        "Successfully Blocked or Unblocked selected social networks. \n\nBut could not save changes to Settings file (Settings.db).  Please check file permissions again and make sure Settings file is writable. ";

    HostsRewrite(NetworkRows& rows, NetworkModel& model, NetworkStatusStore& store, MessageOwner& owner,
                 SystemPaths paths, LineEnding ending = kNativeLineEnding);

    // True when the hosts file was rewritten (and, unless mode is kModeNoSave, the
    // statuses stored), or when the list is empty. False after a failure whose message
    // has been shown.
    bool ApplyBlocking(int mode);

    // The IPv4 host lines of a custom website list, each preceded by a line break: one per
    // token, in lower case, then the "www." counterpart of the first site when it has one.
    // (The section gets HostLines::ForNetwork, with the platform's IPv6 lines.)
    static std::string CustomHostLines(const std::string& key);
    // Whether a row is to be blocked: its pending status, or its current one when no
    // change is pending.
    static bool RowIsBlocked(const std::string& status, const std::string& pending);

private:
    bool Fail(const char* message, const std::string& tempPath);
    bool CreateTempFile(std::string& tempPath);
    bool WriteSection(const std::string& tempPath);
    void SettleRows();

    NetworkRows& m_rows;
    NetworkModel& m_model;
    NetworkStatusStore& m_store;
    MessageOwner& m_owner;
    SystemPaths m_paths;
    LineEnding m_ending;
};

}  // namespace hushline
