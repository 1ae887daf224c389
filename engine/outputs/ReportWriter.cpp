// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/outputs/ReportWriter.h"

#include "BuildSettings.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/TextLimits.h"
#include "engine/networks/TextUtil.h"
#include "engine/networks/WebsiteList.h"
#include "platform/FileSystem.h"
#include "platform/TextFileWriter.h"
#include "platform/Utf8Text.h"

namespace hushline {

namespace {

std::string ReadCell(const NetworkRows& rows, int row, int column, std::size_t limit = kTextBytes) {
    return std::string(CutToBytes(rows.Cell(row, column), limit));
}

// A custom network's name is the user's text: in the HTML report it must stay text.
std::string EscapeHtml(const std::string& text) { return EscapeMarkup(text); }

// The replacement character, for what an XML or JSON reader could not take as it is.
constexpr const char* kReplacementCharacter = "\xEF\xBF\xBD";

// Character data of an element. Besides "&" and "<", the ">" of a "]]>" is written as an
// entity, since XML allows that sequence only as the end of a CDATA section; carriage
// returns and line feeds as character references, so that a parser's handling of line
// ends gives them back as they were. What XML 1.0 allows nowhere (the other characters
// below 0x20, U+FFFE and U+FFFF) and bytes that are no UTF-8 (the document says it is)
// become U+FFFD: a name from a settings file edited by hand must not make the whole
// report unreadable. Names without any of these are written as they are.
std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            const std::size_t length = Utf8Text::SequenceLength(text, i);
            const std::string_view sequence = std::string_view(text).substr(i, length);
            const bool allowed = length > 0 && sequence != "\xEF\xBF\xBE" && sequence != "\xEF\xBF\xBF";
            out += allowed ? sequence : std::string_view(kReplacementCharacter);
            i += length > 0 ? length : 1;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += out.ends_with("]]") ? "&gt;" : ">"; break;
            case '\r': out += "&#13;"; break;
            case '\n': out += "&#10;"; break;
            case '\t': out += c; break;
            default: out += static_cast<unsigned char>(c) < 0x20 ? kReplacementCharacter : std::string(1, c);
        }
        ++i;
    }
    return out;
}

// Quotes and backslashes get a backslash. Control characters, which no JSON string may
// hold as they are (and DEL, which a viewer would not show), become \u00XX, and bytes that
// are no UTF-8, which no JSON text may hold, \ufffd. Every other byte is written as it is.
std::string EscapeJson(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            i += Utf8Text::AppendSequence(out, text, i, "\\ufffd");
            continue;
        }
        if (IsControlCharacter(c)) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        ++i;
    }
    return out;
}

// A value with a comma, a quote or a line break is quoted, so that it stays one field. A
// value that a spreadsheet would run as a formula (it begins with "=", "+", "-", "@", a tab
// or a carriage return) gets a leading "'", which makes it text there.
std::string CsvField(const std::string& text) {
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    const std::string value = formula ? "'" + text : text;
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

constexpr const char* kHtmlHead[] = {
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
    "<head> <meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
    "<title>Social Network Status Report</title>",
    "<style> table { border-collapse:collapse; table-layout:auto; font-family:Verdana;}",
    "th { font-size:15px;color:white;background-color:#444; border:1px solid #666; }",
    "td { font-size:13px;font-weight:600; height:30px; border:1px solid  #eee; }",
    "tr.firstrow { background-color:#F8F8F8; color:black}",
    "tr.secondrow { background-color:#FEFEFE; color:black}",
    "tr.normalrow { background-color:#FAFAFF; }",
    "tr.redrow { background-color:#FEFEFE; color:red; }",
    "tr { color:black; }",
    ".footer { font-family:verdana; font-size:14px; color:black; }",
    "a:visited, a:link { border-width:0px;color:#0044ff;font-weight:bold;text-decoration:none;}",
    "a:active, a:hover { border-width: 0px 0px 1px 0px;font-weight:bold; border-bottom-style: dotted; "
    "border-bottom-color: #585858; }",
    "</style>",
    "<body style=\"width:100%\">",
    "<br><center><h1 style='color:black;text-shadow: 1px 1px 2px #C0C0C0;font-family: Arial;color:#0d77d5'> Social "
    "Network Status Report  </h1></center> <br><br>",
    "<p class=\"footer\" style=\"color:#6C6CFF\"> <b> ",
    "<table width=95% cellspacing=5 cellpadding=5 style=\"padding-left:5px;margin-top:30px;margin-left:5px;\"> <tr "
    "style=\"height:45px\">",
    "<th style=\"width:120px\">Index</th>  <th style=\"width:40%\">Social Network Name</th> <th "
    "style=\"width:30%\">Current Status</th>  </tr>",
};

}  // namespace

const char* ReportWriter::Extension(int format) {
    switch (format) {
        case Html: return ".html";
        case Csv: return ".csv";
        case Xml: return ".xml";
        case Json: return ".json";
        default: return nullptr;
    }
}

int ReportWriter::FormatOfPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return 0;
    const std::string extension = path.substr(dot);
    for (int format = Html; format <= Json; ++format)
        if (EqualsNoCase(extension, Extension(format))) return format;
    return 0;
}

bool ReportWriter::BuildReportPath(const std::string& chosenPath, int format, std::string& reportPath) {
    const char* extension = Extension(format);
    if (extension == nullptr) return false;
    const std::size_t slash = chosenPath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : chosenPath.substr(0, slash + 1);
    std::string title = slash == std::string::npos ? chosenPath : chosenPath.substr(slash + 1);
    const std::size_t dot = title.find_last_of('.');
    if (dot != std::string::npos) title.erase(dot);
    reportPath = folder + title + extension;
    return true;
}

bool ReportWriter::WriteHtmlReport(FileSystem& files, const NetworkRows& rows, const std::string& path) {
    TextFileWriter out(files, LineEnding::CrLf);
    if (!out.Open(path, TextFileWriter::Mode::Truncate)) return false;
    for (const char* piece : kHtmlHead) out.Write(piece);
    for (int i = 0; i < rows.RowCount(); ++i) {
        const std::string name = ReadCell(rows, i, kColumnName);
        const std::string status = ReadCell(rows, i, kColumnStatus);
        if (IsBlockedText(status))
            out.Write("<tr class=\"redrow\">");
        else
            out.Write(i % 2 == 0 ? "<tr class=\"firstrow\">" : "<tr class=\"secondrow\">");
        out.Write("<td>" + std::to_string(i + 1) + "</td>");
        out.Write("<td>" + EscapeHtml(name) + "</td>");
        out.Write("<td>" + EscapeHtml(status) + "</td>");
        out.Write("</tr>");
    }
    out.Write("</table>");
    out.Write("<br><br><hr/><div class=\"footer\"> Report generated by <strong>'Tessaly Hushline'</strong> from ");
    out.Write(std::string("<a href=\"") + HUSHLINE_PRODUCT_PAGE + "\">" + HUSHLINE_MAKER_SITE_NAME + "</a> </div> ");
    out.Write(" <br/> </body> </html> ");
    return out.Close();
}

bool ReportWriter::WriteCsvReport(FileSystem& files, const NetworkRows& rows, const std::string& path) {
    TextFileWriter out(files, LineEnding::CrLf);
    if (!out.Open(path, TextFileWriter::Mode::Truncate)) return false;
    out.Write("Social Network,Current Status\n");
    for (int i = 0; i < rows.RowCount(); ++i) {
        out.Write(CsvField(Trimmed(ReadCell(rows, i, kColumnName))) + ",");
        out.Write(CsvField(Trimmed(ReadCell(rows, i, kColumnStatus))) + "\n");
    }
    return out.Close();
}

bool ReportWriter::WriteXmlReport(FileSystem& files, const NetworkRows& rows, const std::string& path) {
    TextFileWriter out(files, LineEnding::CrLf);
    if (!out.Open(path, TextFileWriter::Mode::Truncate)) return false;
    out.Write("<?xml version='1.0' encoding='UTF-8'?>\n<root>\n<social_network_list>");
    for (int i = 0; i < rows.RowCount(); ++i) {
        out.Write("\n<social_network>\n    <name>" + EscapeXml(Trimmed(ReadCell(rows, i, kColumnName, 9999))) +
                  "</name>");
        out.Write("\n    <status>" + EscapeXml(ReadCell(rows, i, kColumnStatus)) + "</status>\n</social_network>");
    }
    out.Write("\n</social_network_list>\n</root>");
    return out.Close();
}

bool ReportWriter::WriteJsonReport(FileSystem& files, const NetworkRows& rows, const std::string& path) {
    TextFileWriter out(files, LineEnding::CrLf);
    if (!out.Open(path, TextFileWriter::Mode::Truncate)) return false;
    out.Write("{\n\t\"social_network_list\": {");
    out.Write("\n\t\t\"social_network\": [");
    for (int i = 0; i < rows.RowCount(); ++i) {
        if (i > 0) out.Write(",");
        out.Write("\n\t\t\t{");
        out.Write("\n\t\t\t\t\"name\": \"" + EscapeJson(Trimmed(ReadCell(rows, i, kColumnName))) + "\",");
        out.Write("\n\t\t\t\t\"status\": \"" + EscapeJson(Trimmed(ReadCell(rows, i, kColumnStatus))) + "\"");
        out.Write("\n\t\t\t}");
    }
    out.Write("\n\t\t]\n\t}\n}");
    return out.Close();
}

bool ReportWriter::WriteReport(FileSystem& files, int format, const NetworkRows& rows, const std::string& path) {
    switch (format) {
        case Html: return WriteHtmlReport(files, rows, path);
        case Csv: return WriteCsvReport(files, rows, path);
        case Xml: return WriteXmlReport(files, rows, path);
        case Json: return WriteJsonReport(files, rows, path);
        default: return false;
    }
}

ReportWriter::Outcome ReportWriter::SaveReport(FileSystem& files, int format, const NetworkRows& rows,
                                              const std::string& path) {
    const auto notAFile = [&] {
        const FileAttributes at = files.Attributes(path);
        return at.link || (at.valid && !at.regularFile);
    };
    if (notAFile()) return Outcome::NotAFile;
    if (WriteReport(files, format, rows, path)) return Outcome::Written;
    // Something else may have been put there meanwhile: the open refused it.
    return notAFile() ? Outcome::NotAFile : Outcome::Failed;
}

}  // namespace hushline
