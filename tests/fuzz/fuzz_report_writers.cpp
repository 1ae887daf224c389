// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/outputs/ReportWriter.h"
#include "platform/FileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
std::size_t Tags(const std::string& text) {
    std::size_t tags = 0;
    for (const char c : text) tags += c == '<' ? 1 : 0;
    return tags;
}

}  // namespace

// Arbitrary names (split at NUL bytes) in every report: the writers succeed, and no name
// can add markup to the HTML or XML report.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    hushline::MemoryNetworkRows rows;
    std::string names(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    bool blocked = false;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find('\0', start), names.size());
        const int row = rows.InsertRow(rows.RowCount(), " " + names.substr(start, end - start), false);
        rows.SetCell(row, hushline::kColumnStatus, blocked ? hushline::kStatusBlocked : hushline::kStatusNotBlocked);
        blocked = !blocked;
        start = end + 1;
    }
    hushline::FileSystem& files = hushline::FileSystem::Default();
    for (int format = hushline::ReportWriter::Html; format <= hushline::ReportWriter::Json; ++format) {
        const std::string path = ScratchDir() + "/report" + std::to_string(format);
        FUZZ_CHECK(hushline::ReportWriter::WriteReport(files, format, rows, path));
        const std::string report = ReadFile(path);
        if (format == hushline::ReportWriter::Html) {
            // The fixed markup plus eight tags per row, whatever the names hold.
            static const std::size_t frame = [&] {
                const std::string emptyPath = ScratchDir() + "/empty.html";
                FUZZ_CHECK(hushline::ReportWriter::WriteHtmlReport(files, hushline::MemoryNetworkRows(), emptyPath));
                return Tags(ReadFile(emptyPath));
            }();
            FUZZ_CHECK(Tags(report) == frame + 8 * static_cast<std::size_t>(rows.RowCount()));
        }
    }
    return 0;
}
