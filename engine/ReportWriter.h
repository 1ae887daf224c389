#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace hushline {

class MessageOwner;
class NetworkRows;

// Saves what the network list shows (name and current status of every row, in row
// order) as an HTML, CSV, XML or JSON report. Every line break is CR LF on every
// platform, because the byte layout of the reports is fixed.
class ReportWriter {
public:
    // Filter indexes of the Save dialog, in its order.
    enum Format { Html = 1, Csv = 2, Xml = 3, Json = 4 };

    static constexpr const char* kFileName = "SocialNetworkReport";
    static constexpr const char* kFilter =
        "HTML File (*.html)|*.html|CSV File (*.csv)|*.csv|XML File (*.xml)|*.xml|JSON File (*.json)|*.json||";

    static constexpr const char* kHtmlFailed =
        "Failed to create HTML report file.\nMake sure you have proper permissions or try saving to different folder location.";
    static constexpr const char* kCsvFailed =
        "Failed to create CSV report file.\nMake sure you have proper permissions or try again with different folder location.";
    static constexpr const char* kXmlFailed =
        "Failed to create XML report file.\nMake sure you have proper permissions or try saving to different folder location.";
    static constexpr const char* kJsonFailed =
        "Failed to create JSON file for saving the report.\nMake sure you have specified valid file path.";

    // The extension of a format (".html" ...), or nullptr for an index outside 1 to 4.
    static const char* Extension(int format);
    // The format a file name's extension names (case ignored), or 0.
    static int FormatOfPath(const std::string& path);
    // The final path of a report: the chosen path with its last extension replaced by the
    // chosen format's. False for a format outside 1 to 4.
    static bool BuildReportPath(const std::string& chosenPath, int format, std::string& reportPath);

    // Each writer creates (or truncates) the file through `files` and writes the report;
    // when the file cannot be created or written it shows its error message and returns
    // false.
    static bool WriteHtmlReport(const NetworkRows& rows, const std::string& path, MessageOwner& owner,
                                FileSystem& files = FileSystem::Default());
    static bool WriteCsvReport(const NetworkRows& rows, const std::string& path, MessageOwner& owner,
                               FileSystem& files = FileSystem::Default());
    static bool WriteXmlReport(const NetworkRows& rows, const std::string& path, MessageOwner& owner,
                               FileSystem& files = FileSystem::Default());
    static bool WriteJsonReport(const NetworkRows& rows, const std::string& path, MessageOwner& owner,
                                FileSystem& files = FileSystem::Default());
    // The writer of a format; false (showing nothing) for a format outside 1 to 4.
    static bool WriteReport(int format, const NetworkRows& rows, const std::string& path, MessageOwner& owner,
                            FileSystem& files = FileSystem::Default());
};

}  // namespace hushline
