// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows reads from the built programs before they run: the manifest (rights and
// common controls), the application icon and the version information.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace hushline {
namespace {

// A program's resources, mapped as data (nothing of it runs).
class ProgramFile {
public:
    // A failed load leaves the handle null, which Loaded() reports. Tests assert that before
    // asking for a resource, because FindResourceA with a null module searches the running test
    // program instead.
    explicit ProgramFile(const char* path)
        : m_module(LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ProgramFile() {
        if (m_module != nullptr) FreeLibrary(m_module);
    }
    // The destructor frees the module, so a copy would free it a second time.
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // The bytes of one resource; empty when there is none.
    std::string Resource(LPCSTR type, int id) const {
        HRSRC found = FindResourceA(m_module, MAKEINTRESOURCEA(id), type);
        if (found == nullptr) return std::string();
        HGLOBAL loaded = LoadResource(m_module, found);
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (bytes == nullptr) return std::string();
        // The length comes from SizeofResource, so zero bytes inside binary data such as an icon
        // group are kept. The copy also stays valid after the module is freed.
        return std::string(static_cast<const char*>(bytes), SizeofResource(m_module, found));
    }

private:
    HMODULE m_module;
};

// The icon group's entries as (size in pixels, bits per pixel).
#pragma pack(push, 2)
struct GroupIconEntry {
    // Packed to two bytes, an entry takes 14 bytes. Default alignment would pad it to 16, and
    // IconSizes would misread everything from the second entry on.
    BYTE width;  // 0 stands for 256
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

// Walks the entries behind the group's six-byte header, keeping their stored order. Data too short
// for a header gives an empty list.
std::vector<std::pair<int, int>> IconSizes(const std::string& group) {
    std::vector<std::pair<int, int>> sizes;
    if (group.size() < 6) return sizes;
    // The count is little-endian: bytes 07 00 give 7. The casts keep a byte above 127 from turning
    // negative.
    const int count = static_cast<unsigned char>(group[4]) | (static_cast<unsigned char>(group[5]) << 8);
    // Only entries that lie wholly inside the data are read, whatever the count claims; seven need
    // 6 + 7 * 14 = 104 bytes.
    for (int i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= group.size(); ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof(GroupIconEntry), sizeof entry);
        sizes.emplace_back(entry.width == 0 ? 256 : entry.width, entry.bitCount);
    }
    return sizes;
}

// Failures come back as text in angle brackets, so a failed comparison shows whether the whole
// version block or just this one string is absent.
std::string VersionString(const char* path, const char* name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, info.data())) return "<no version information>";
    char* value = nullptr;
    UINT length = 0;
    // The block's name is hexadecimal: language 0409 (US English), then code page 04B0 (1200,
    // Unicode). Strings stored under another pair are not found.
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return "<no " + std::string(name) + ">";
    // The value points into info, so it is copied before that buffer goes away.
    return std::string(value);
}

// Reads the binary version rather than the strings. Any failure gives an empty vector, which
// cannot equal the four expected parts.
std::vector<WORD> FileVersion(const char* path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, info.data()) ||
        !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr)
        return {};
    return {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
            LOWORD(fixed->dwFileVersionLS)};
}

TEST(WindowsProgramResources, TheWindowAsksForAdministratorRightsAndCommonControls6) {
    ProgramFile program(HUSHLINE_EXECUTABLE);
    ASSERT_TRUE(program.Loaded()) << HUSHLINE_EXECUTABLE;
    // Type 24 is RT_MANIFEST, and id 1 is where Windows looks for a program's own manifest.
    const std::string manifest = program.Resource(MAKEINTRESOURCEA(24), 1);
    // This is a plain text search, so attribute order and spacing in the manifest matter too.
    EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"requireAdministrator\" uiAccess=\"false\"/>"),
              std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
}

TEST(WindowsProgramResources, TheCommandLineRunsWithTheRightsOfWhoeverStartsIt) {
    ProgramFile program(HUSHLINE_CLI_EXECUTABLE);
    ASSERT_TRUE(program.Loaded()) << HUSHLINE_CLI_EXECUTABLE;
    const std::string manifest = program.Resource(MAKEINTRESOURCEA(24), 1);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
}

TEST(WindowsProgramResources, IconGroup128HoldsEverySizeFrom16To256) {
    // Vectors compare in order, so a missing, extra or moved image fails the test.
    const std::vector<std::pair<int, int>> expected = {{16, 32}, {24, 32}, {32, 32},  {48, 32},
                                                       {64, 32}, {128, 32}, {256, 32}};
    for (const char* path : {HUSHLINE_EXECUTABLE, HUSHLINE_CLI_EXECUTABLE}) {
        ProgramFile program(path);
        ASSERT_TRUE(program.Loaded()) << path;
        // Type 14 is RT_GROUP_ICON, the directory of images rather than the images themselves.
        EXPECT_EQ(IconSizes(program.Resource(MAKEINTRESOURCEA(14), 128)), expected) << path;
    }
}

TEST(WindowsProgramResources, VersionInformationNamesTheProductAndItsVersion) {
    const struct {
        const char* path;
        const char* description;
        const char* fileName;
    } programs[] = {
        {HUSHLINE_EXECUTABLE, "Tessaly Hushline", "hushline.exe"},
        {HUSHLINE_CLI_EXECUTABLE, "Tessaly Hushline command line", "hushline-cli.exe"},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.fileName);
        // The binary version and the ProductVersion string are stored separately and could drift
        // apart, so both are checked.
        EXPECT_EQ(FileVersion(p.path), (std::vector<WORD>{4, 0, 0, 1}));
        EXPECT_EQ(VersionString(p.path, "ProductName"), "Tessaly Hushline");
        EXPECT_EQ(VersionString(p.path, "ProductVersion"), "4.0.0.1");
        EXPECT_EQ(VersionString(p.path, "CompanyName"), "Tessaly");
        EXPECT_EQ(VersionString(p.path, "FileDescription"), p.description);
        EXPECT_EQ(VersionString(p.path, "OriginalFilename"), p.fileName);
    }
}

}  // namespace
}  // namespace hushline
