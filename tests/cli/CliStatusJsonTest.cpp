// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Reads a JSON file with Python's json module, strictly (control characters in strings
// and bytes that are not UTF-8 are errors), checks that it is an array of objects with
// exactly the keys name, custom, blocked, next_change and locked_until, and prints one
// line per object: the name's UTF-8 bytes in hexadecimal, then custom and blocked as 0 or
// 1, then what the timetable holds for it ("-" where nothing is scheduled).
const char* const kReader = R"(
import datetime, json, sys
with open(sys.argv[1], encoding="utf-8", errors="strict") as f:
    rows = json.load(f)
assert isinstance(rows, list)
def moment(text):
    parsed = datetime.datetime.fromisoformat(text)
    assert parsed.tzinfo is not None, text
    return parsed.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%MZ")
for row in rows:
    assert isinstance(row, dict), row
    assert sorted(row) == ["blocked", "custom", "locked_until", "name", "next_change"], row
    assert isinstance(row["name"], str)
    assert isinstance(row["custom"], bool) and isinstance(row["blocked"], bool), row
    line = [row["name"].encode("utf-8").hex(), str(int(row["custom"])), str(int(row["blocked"]))]
    change = row["next_change"]
    if change is not None:
        assert sorted(change) == ["at", "blocked"] and isinstance(change["blocked"], bool), change
        line.append(("blocks " if change["blocked"] else "unblocks ") + moment(change["at"]))
        line.append("locked until " + moment(row["locked_until"]) if row["locked_until"] is not None else "-")
    else:
        assert row["locked_until"] is None, row
    print(" ".join(line))
)";

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0x0F];
    }
    return hex;
}

std::string ReaderLine(const std::string& name, bool custom, bool blocked) {
    return Hex(name) + " " + (custom ? "1" : "0") + " " + (blocked ? "1" : "0") + "\n";
}

class CliStatusJson : public CliFixture {
protected:
    // What Python's json module reads from the output.
    std::string ParsedByPython(const std::string& json) const {
        const std::string file = dir.File("status.json");
        WriteBytes(file, json);
        const std::string python = "/usr/bin/python3";
        if (!fs::exists(python)) {
            ADD_FAILURE() << python << " is missing: bash scripts/install-test-deps installs it";
            return "";
        }
        CliProcess reader(python);
        reader.SetEnvironment({"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"});
        const CliRun run = reader.Run({"-c", kReader, file});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }
};

TEST_F(CliStatusJson, IsReadByARealJsonParserWithEveryNameIntact) {
    CreateSettings();
    SetBuiltinStatus("Twitter", 1);
    SetBuiltinStatus("QQ & QZone", 1);
    const std::vector<std::string> names = {
        "Say \"cheese\"",
        "Back\\slash \\u0041",
        "Caf\xc3\xa9 \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80",
        std::string("Tab\there, line\nbreak, nul\x01, esc\x1b[0m, del\x7f"),
        "</script><!--",
    };
    for (std::size_t i = 0; i < names.size(); ++i)
        InsertCustom(names[i], "site" + std::to_string(i) + ".example", i % 2 == 0 ? 1 : 0);

    const CliRun run = Run({"status", "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    std::string expected;
    for (const std::string& name : kListOrder)
        expected += ReaderLine(name, false, name == "Twitter" || name == "QQ & QZone");
    for (std::size_t i = 0; i < names.size(); ++i) expected += ReaderLine(names[i], true, i % 2 == 0);
    EXPECT_EQ(ParsedByPython(run.out), expected);
    // One object per line, so that line tools work too.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'),
              static_cast<long>(2 + kListOrder.size() + names.size()));
    EXPECT_EQ(Hosts(), kOriginalHosts);
    EXPECT_TRUE(TempDirIsEmpty());
}

TEST_F(CliStatusJson, ANameThatIsNotUtf8StillGivesValidJson) {
    CreateSettings();
    // A name from a settings file written in a Windows code page: "Café" in Latin-1.
    InsertCustom("Caf\xe9", "cafe.example", 1);
    const CliRun run = Run({"status", "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("{\"name\": \"Caf\\ufffd\", \"custom\": true, \"blocked\": true, \"next_change\": null, "
                           "\"locked_until\": null}"),
              std::string::npos);
    const std::string parsed = ParsedByPython(run.out);
    EXPECT_NE(parsed.find(ReaderLine("Caf\xef\xbf\xbd", true, true)), std::string::npos) << parsed;
}

TEST_F(CliStatusJson, ListsTheSameRowsAsTheTextStatus) {
    CreateSettings();
    SetBuiltinStatus("Badoo", 7);  // only 1 means blocked
    SetBuiltinStatus("YY", 1);
    InsertCustom("Zeta", "zeta.com", 1);
    InsertCustom("alpha", "alpha.org", 0);
    const CliRun text = Run({"status"});
    const CliRun json = Run({"status", "--json"});
    ASSERT_EQ(text.exitCode, 0);
    ASSERT_EQ(json.exitCode, 0);
    std::string expected;
    for (std::size_t at = 0, end; (end = text.out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.out.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        const std::string name = line.substr(0, tab);
        const bool custom = name == "Zeta" || name == "alpha";
        expected += ReaderLine(name, custom, line.substr(tab + 1) == "Blocked");
    }
    EXPECT_EQ(ParsedByPython(json.out), expected);
}

TEST_F(CliStatusJson, TheNextChangeAndTheLockAreTimesAParserReads) {
    CreateSettings();
    ASSERT_EQ(Run({"block", "facebook", "--for", "90m", "--locked"}).exitCode, 0);
    const std::string until = One(settingsPath, "SELECT Until FROM Schedule");
    const CliRun run = Run({"status", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The parser reads the times back to the same moment, in UTC, to the minute.
    const std::time_t end = static_cast<std::time_t>(std::stoll(until));
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &end);
#else
    gmtime_r(&end, &utc);
#endif
    char minute[32];
    std::strftime(minute, sizeof minute, "%Y-%m-%dT%H:%MZ", &utc);
    const std::string parsed = ParsedByPython(run.out);
    EXPECT_NE(parsed.find(Hex("Facebook") + " 0 1 unblocks " + minute + " locked until " + minute + "\n"),
              std::string::npos)
        << parsed;
    EXPECT_NE(parsed.find(ReaderLine("Twitter", false, false)), std::string::npos);
}

}  // namespace
}  // namespace hushline::test
