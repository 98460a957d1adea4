// Whole-file writes and reads of what the game stores: a write goes through a temporary file and a
// rename, and replaces nothing but a regular file; a read of a store cannot hang on a pipe or run through
// gigabytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(WriteFileAtomic, ReplacesARegularFileWholeAndKeepsItsMode) {
    TempDir d;
    const std::string p = (d.path / "f.txt").string();
    ASSERT_TRUE(WriteFileAtomic(p, "first version, long text"));
    ::chmod(p.c_str(), 0600);
    ASSERT_TRUE(WriteFileAtomic(p, "second"));
    EXPECT_EQ(ReadFile(p).value_or(""), "second");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Names(d.path), std::vector<std::string>{"f.txt"});
}

// A link, a pipe, a device or a folder in the target's place is neither written through nor replaced
// (as root, a link to a system file would otherwise be swapped for a plain file).
TEST(WriteFileAtomic, RefusesATargetThatIsNotARegularFile) {
    TempDir d;
    const fs::path victim = d.path / "victim.txt", link = d.path / "link", fifo = d.path / "fifo",
                   folder = d.path / "folder";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, link);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(folder);
    const std::pair<fs::path, std::string> cases[] = {
        {link, "it is a symbolic link, not a regular file"},
        {fifo, "it is a named pipe, not a regular file"},
        {folder, "it is a folder, not a regular file"},
        {"/dev/null", "it is a character device, not a regular file"}};
    for (const auto& [target, said] : cases) {
        SCOPED_TRACE(target.string());
        std::string why;
        EXPECT_FALSE(WriteFileAtomic(target.string(), "new", &why));
        EXPECT_EQ(why, said);
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(victim.string()).value_or(""), "precious");
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(Names(d.path), (std::vector<std::string>{"fifo", "folder", "link", "victim.txt"}))
        << "no temporary file stays behind";
}

// A link planted under the temporary file's name (a leftover of an earlier process of the same id) is
// removed, never written through.
TEST(WriteFileAtomic, ALinkUnderTheTemporaryNameIsNotFollowed) {
    TempDir d;
    const fs::path victim = d.path / "victim.txt", target = d.path / "store.json";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, AtomicTempPath(target.string(), static_cast<long>(::getpid())));
    ASSERT_TRUE(WriteFileAtomic(target.string(), "stored"));
    EXPECT_EQ(ReadFile(target.string()).value_or(""), "stored");
    EXPECT_EQ(ReadFile(victim.string()).value_or(""), "precious");
    EXPECT_EQ(Names(d.path), (std::vector<std::string>{"store.json", "victim.txt"}));
}

TEST(AtomicTempWriter, ReadsTheWritersProcessIdFromTheName) {
    EXPECT_EQ(AtomicTempWriter("settings.json", "settings.json.tmp4711"), 4711);
    EXPECT_EQ(AtomicTempWriter("settings.json", AtomicTempPath("settings.json", 12)), 12);
    for (const char* other :
         {"settings.json", "settings.json.tmp", "settings.json.tmp12x", "settings.json.tmp-3",
          "settings.json.tmp0", "other.json.tmp12", "settings.json.damaged-2026"})
        EXPECT_FALSE(AtomicTempWriter("settings.json", other).has_value()) << other;
}

TEST(ReadRegularFile, ReadsOnlyARegularFileWithinTheLimit) {
    TempDir d;
    const fs::path file = d.path / "f", link = d.path / "link", fifo = d.path / "fifo", big = d.path / "big";
    std::ofstream(file) << "hello";
    fs::create_symlink(file, link);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::ofstream(big) << std::string(2000, 'x');

    RegularFileRead r = ReadRegularFile(file.string(), 100);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.text, "hello");
    EXPECT_EQ(ReadRegularFile((d.path / "none").string(), 100).status, RegularFileRead::Status::Missing);
    r = ReadRegularFile(link.string(), 100);
    EXPECT_EQ(r.status, RegularFileRead::Status::NotRegular);
    EXPECT_EQ(r.why, "it is a symbolic link, not a regular file");
    // A pipe without a writer: answered at once, not waited on.
    r = ReadRegularFile(fifo.string(), 100);
    EXPECT_EQ(r.status, RegularFileRead::Status::NotRegular);
    EXPECT_EQ(r.why, "it is a named pipe, not a regular file");
    r = ReadRegularFile(big.string(), 1000);
    EXPECT_EQ(r.status, RegularFileRead::Status::TooLarge);
    EXPECT_EQ(r.why, "it is larger than 1000 bytes");
    EXPECT_TRUE(r.text.empty());
    EXPECT_TRUE(ReadRegularFile(big.string(), 2000).ok());
}

}  // namespace
