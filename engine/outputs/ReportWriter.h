// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

class FileSystem;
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

    // The extension of a format (".html" ...), or nullptr for an index outside 1 to 4.
    static const char* Extension(int format);
    // The format a file name's extension names (case ignored), or 0.
    static int FormatOfPath(const std::string& path);
    // The final path of a report: the chosen path with its last extension replaced by the
    // chosen format's. False for a format outside 1 to 4.
    static bool BuildReportPath(const std::string& chosenPath, int format, std::string& reportPath);

    // Each writer creates (or truncates) the file, never following a link at the path,
    // and writes the report. False when the file cannot be created or written to its end
    // (an incomplete file must not be opened as if it were the report).
    static bool WriteHtmlReport(FileSystem& files, const NetworkRows& rows, const std::string& path);
    static bool WriteCsvReport(FileSystem& files, const NetworkRows& rows, const std::string& path);
    static bool WriteXmlReport(FileSystem& files, const NetworkRows& rows, const std::string& path);
    static bool WriteJsonReport(FileSystem& files, const NetworkRows& rows, const std::string& path);
    // The writer of a format; false for a format outside 1 to 4.
    static bool WriteReport(FileSystem& files, int format, const NetworkRows& rows, const std::string& path);

    // What saving a report came to.
    enum class Outcome {
        Written,
        NotAFile,  // something other than a plain file stands at the path; it was left alone
        Failed,    // the file could not be created or written to its end, or no such format
    };
    // The front ends' report: WriteReport where nothing or a plain file stands at the path.
    // A folder, a symbolic link (never followed, even to a file), a named pipe or a device
    // there is not even opened (NotAFile): opening a pipe would wait for a reader, and
    // opening some devices does something of its own.
    static Outcome SaveReport(FileSystem& files, int format, const NetworkRows& rows, const std::string& path);
};

}  // namespace hushline
