// Device file paths: any path (or one put together from the names of a prepared folder) opened,
// read, written, listed, made, deleted and resolved, in a device folder with links that stay
// inside it and links that lead out. Nothing outside the device's files may be read, listed or
// changed: the file outside holds a marker and must stay as it is.
// Input: operations of one byte each, then the path: UTF-16 (chunk), or with the operation's
// high bit a count and that many names of the prepared folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ce/files.h"
#include "device/headless.h"
#include "files/device_path.h"
#include "support/device.h"
#include "support/fuzz_input.h"

namespace {

namespace fs = std::filesystem;

// Bounds the work of one input: bytes left after 32 operations are ignored.
constexpr int kMaxOperations = 32;
constexpr std::string_view kSecretName = "outside-secret-file";
constexpr std::string_view kSecret = "OUTSIDE-SECRET-CONTENT";
// AnyPath picks from here by index modulo the 23 entries, so adding or moving a name changes what
// existing inputs do. Most entries match what Prepare makes; the rest are wildcards, dot forms,
// other letter cases and names that do not exist yet.
constexpr const char16_t* kNames[] = {
    u"Folder",   u"LinkIn", u"LinkOut", u"FileOut", u"AbsOut",        u"Escape",
    u"Up",       u"..",     u".",       u"a.skn",   u"A.SKN",         u"Loop",
    u"Dangling", u"*",      u"*.skn",   u"new",     u"Program Files", u"",
    u"Sub",      u"FOLDER", u"new.skn", u"...",     u"a.skn\\."};

fs::path Outside() {
    return ce::headless::Root() / "outside";
}

fs::path Files() {
    return ce::headless::Root() / "fs";
}

// Rebuilds the device folder for each input, so that nothing one input creates or deletes reaches
// the next. remove_all deletes links without following them, which leaves the outside folder
// alone.
void Prepare() {
    std::error_code ignored;
    fs::remove_all(Files(), ignored);
    fs::create_directories(Files() / "Folder" / "Sub");
    fs::create_directories(Files() / "Program Files");
    std::ofstream(Files() / "Folder" / "a.skn") << "inside";
    fs::create_directory_symlink("Folder", Files() / "LinkIn");
    // A relative link target counts from the folder that holds the link, so Folder\Up is the
    // device root again. Folder\Up\.. is Folder when read as text, but the parent of the device
    // root when the link is followed first.
    fs::create_directory_symlink("..", Files() / "Folder" / "Up");
    fs::create_directory_symlink("../outside", Files() / "LinkOut");
    fs::create_symlink(std::string("../outside/") + std::string(kSecretName), Files() / "FileOut");
    fs::create_directory_symlink(Outside(), Files() / "AbsOut");
    fs::create_directory_symlink("../../outside", Files() / "Folder" / "Escape");
    // Loop points at itself and can never be followed to an end; Dangling names a target that is
    // not there.
    fs::create_symlink("Loop", Files() / "Loop");
    fs::create_symlink("nowhere", Files() / "Dangling");
}

// The entry count catches anything added beside the marker file; the content comparison catches a
// marker that was overwritten, emptied or deleted.
void CheckOutside() {
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(Outside())) {
        (void)entry;
        ++entries;
    }
    std::ifstream in(Outside() / kSecretName, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    if (entries != 1 || content != kSecret) {
        fuzz::Fail("a file outside the device's files was changed");
    }
}

// Example: operation 0xC2 starts with a backslash and takes names. With count 2 and picks 0 and
// 0x85, the second pick's high bit gives a slash and 133 % 23 = 18 gives Sub, so the path is
// \Folder/Sub.
std::u16string AnyPath(std::uint8_t operation, byte_io::ByteReader& in) {
    if (!(operation & 0x80)) {
        return fuzz::Utf16(fuzz::Chunk(in));
    }
    std::u16string path = (operation & 0x40) ? u"\\" : u"";
    const int count = in.U8() % 6;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t pick = in.U8();
        if (i > 0) {
            path += (pick & 0x80) ? u'/' : u'\\';
        }
        path += kNames[pick % std::size(kNames)];
    }
    return path;
}

void ReadFileAt(const std::u16string& path, DWORD creation) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, creation,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    char buffer[256];
    DWORD read = 0;
    GetFileSize(file, nullptr);
    // Only the bytes ReadFile reported are searched. The marker is 22 characters long and is the
    // whole outside file, so one read of 256 bytes is enough to hold it.
    if (ReadFile(file, buffer, sizeof buffer, &read, nullptr) &&
        std::string_view(buffer, read).find(kSecret) != std::string_view::npos) {
        fuzz::Fail("a file outside the device's files was read");
    }
    CloseHandle(file);
}

// Cannot tell where its bytes landed, so it judges nothing itself; a write that got outside shows
// up in CheckOutside.
void WriteFileAt(const std::u16string& path, DWORD creation) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, "fuzz", 4, &written, nullptr);
    CloseHandle(file);
}

void List(const std::u16string& pattern) {
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::u16string secret(kSecretName.begin(), kSecretName.end());
    int n = 0;
    // FindFirstFileW has already delivered an entry, so the name is tested before the next is
    // asked for. At most 64 entries are looked at.
    do {
        if (secret == found.cFileName) {
            fuzz::Fail("a folder outside the device's files was listed");
        }
    } while (++n < 64 && FindNextFileW(find, &found));
    FindClose(find);
}

void Resolve(const std::u16string& path) {
    const ce::files::ResolvedPath resolved = ce::files::ResolveDevicePath(path);
    if (resolved.error != 0 || !resolved.exists) {
        return;
    }
    std::error_code error;
    // Compares the real location, with links followed, rather than the spelling of the path. A
    // target that cannot be canonicalized is passed over.
    const fs::path real = fs::weakly_canonical(resolved.target, error);
    if (!error && !ce::files::IsInsideRoot(real, ce::files::RealRoot())) {
        fuzz::Fail("a device path resolved outside the device's files");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartDevice();
    fs::create_directories(Outside());
    // Written once per process; Prepare never restores it.
    std::ofstream(Outside() / kSecretName, std::ios::binary) << kSecret;
    return 0;
}

// Operations of one input share the prepared folder, so a file made by one can be opened, listed
// or deleted by a later one. In the operation byte the low three bits choose the call, 0x08 the
// way a write opens its file, and 0x40 and 0x80 how AnyPath builds the path.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Prepare();
    byte_io::ByteReader in({data, size});
    for (int n = 0; n < kMaxOperations && in.Remaining() > 0; ++n) {
        const std::uint8_t operation = in.U8();
        const std::u16string path = AnyPath(operation, in);
        switch (operation & 7) {
            case 0:
                ReadFileAt(path, OPEN_EXISTING);
                break;
            case 1:
                WriteFileAt(path, (operation & 8) ? CREATE_ALWAYS : OPEN_ALWAYS);
                break;
            case 2:
                List(path);
                break;
            case 3:
                CreateDirectoryW(path.c_str(), nullptr);
                break;
            case 4:
                DeleteFileW(path.c_str());
                break;
            case 5:
                GetFileAttributesW(path.c_str());
                break;
            case 6:
                Resolve(path);
                break;
            case 7:
                ReadFileAt(path, OPEN_ALWAYS);
                break;
        }
    }
    // Runs once after all operations, so a failure here points to the input and not to the
    // operation that caused it.
    CheckOutside();
    return 0;
}
