// The file save store: documents byte for byte across a reopen, a kill between the write
// and the rename, documents set aside, and where the desktop keeps them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "backends/shared/FileSaveStore.h"

namespace bg::platform {
namespace {

namespace fs = std::filesystem;

// Runs the document store against a real temporary folder: it writes, reads, removes and sets
// aside a document named match, and puts files beside it by hand to play an interrupted or blocked
// write. The neighbouring names match.tmp and match.unusable-N are part of what is checked. The
// test of the default folder needs no files; it changes HOME and XDG_STATE_HOME instead.
class FileSaveStoreTest : public ::testing::Test {
protected:
    // The store's folder is one level below the test's own, so it does not exist when a test
    // starts and the first Write has to create it.
    fs::path folder = fs::temp_directory_path() /
                      ("bg-saves-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                      "state";
    // Built from folder, so it must stay declared after it.
    FileSaveStore store{folder.string()};

    // Removes the parent, since folder itself is only the state level inside the test's own
    // folder.
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FileSaveStoreTest, DocumentsSurviveAReopenByteForByteInAFolderOfTheirOwn) {
    EXPECT_EQ(store.Read("match").state, StoredDocument::State::Absent);
    // The length is needed because a plain literal would end at the zero byte. It counts bytes: 6
    // for the first line with its \r\n, 5 for "zero ", 1 for the zero byte, 7 for " byte, " and 4
    // for Zoë, whose last letter takes two, which makes 23.
    const std::string text("line\r\nzero \0 byte, Zoë", 23);
    ASSERT_EQ(store.Write("match", text), "");
    // A second store on the same folder has nothing in memory, so the text must come from the
    // disk.
    const StoredDocument read = FileSaveStore(folder.string()).Read("match");
    EXPECT_EQ(read.state, StoredDocument::State::Found);
    EXPECT_EQ(read.text, text);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "match").c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 lets only the owner read and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(folder / "match.tmp"));
}

TEST_F(FileSaveStoreTest, AKillBetweenTheWriteAndTheRenameLeavesTheOldDocument) {
    ASSERT_EQ(store.Write("match", "old"), "");
    std::ofstream(folder / "match.tmp", std::ios::binary) << "new, cut sh";  // what a kill leaves
    EXPECT_EQ(store.Read("match").text, "old");
    ASSERT_EQ(store.Write("match", "newer"), "");
    EXPECT_EQ(store.Read("match").text, "newer");
    EXPECT_FALSE(fs::exists(folder / "match.tmp"));
}

TEST_F(FileSaveStoreTest, AWriteThatFailsSaysWhyAndKeepsTheOldDocument) {
    ASSERT_EQ(store.Write("match", "old"), "");
    // A folder under the temporary name cannot be opened for writing, so the write fails before
    // the old document is replaced.
    fs::create_directories(folder / "match.tmp");
    const std::string problem = store.Write("match", "new");
    EXPECT_NE(problem.find((folder / "match.tmp").string()), std::string::npos) << problem;
    EXPECT_EQ(store.Read("match").text, "old");
}

TEST_F(FileSaveStoreTest, RemoveTakesTheDocumentAndAStaleTemporaryFile) {
    store.Remove("match");  // nothing there: nothing happens
    ASSERT_EQ(store.Write("match", "text"), "");
    std::ofstream(folder / "match.tmp") << "stale";
    store.Remove("match");
    EXPECT_EQ(store.Read("match").state, StoredDocument::State::Absent);
    EXPECT_FALSE(fs::exists(folder / "match.tmp"));
}

TEST_F(FileSaveStoreTest, SetAsideKeepsEachDocumentUnderTheFirstFreeNumber) {
    ASSERT_EQ(store.Write("match", "first"), "");
    EXPECT_EQ(store.SetAside("match").keptAs, (folder / "match.unusable-1").string());
    ASSERT_EQ(store.Write("match", "second"), "");
    // Number 1 is taken by the first document, so the second gets 2 and overwrites nothing.
    EXPECT_EQ(store.SetAside("match").keptAs, (folder / "match.unusable-2").string());
    EXPECT_EQ(store.Read("match").state, StoredDocument::State::Absent);
    EXPECT_EQ(ReadFile(folder / "match.unusable-1"), "first");
    EXPECT_EQ(ReadFile(folder / "match.unusable-2"), "second");
    // With no document left to move, the call reports a problem instead of a new name.
    const SetAsideDocument nothing = store.SetAside("match");
    EXPECT_EQ(nothing.keptAs, "");
    EXPECT_FALSE(nothing.problem.empty());
}

TEST_F(FileSaveStoreTest, SomethingThatIsNoFileIsUnreadable) {
    // A folder exists under the name but holds no text, so it must be told apart from an absent
    // document.
    fs::create_directories(folder / "match");
    const StoredDocument read = store.Read("match");
    EXPECT_EQ(read.state, StoredDocument::State::Unreadable);
    EXPECT_NE(read.problem.find((folder / "match").string()), std::string::npos);
}

TEST(FileSaveStoreFolderTest, TheUsersStateFolder) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned.
    const std::string restoreState = savedState != nullptr ? savedState : "";
    const char* savedHome = std::getenv("HOME");
    const std::string restoreHome = savedHome != nullptr ? savedHome : "";
    ::setenv("HOME", "/home/ann", 1);
    ::setenv("XDG_STATE_HOME", "/tmp/state", 1);
    EXPECT_EQ(FileSaveStore::DefaultFolder("backgammon"), "/tmp/state/backgammon");
    ::setenv("XDG_STATE_HOME", "", 1);
    EXPECT_EQ(FileSaveStore::DefaultFolder("backgammon"), "/home/ann/.local/state/backgammon");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(FileSaveStore::DefaultFolder("backgammon-second"),
              "/home/ann/.local/state/backgammon-second");
    ::setenv("HOME", restoreHome.c_str(), 1);
    // The old pointer is only compared with null; the text comes from the copy. If the variable
    // was unset before, it stays unset.
    if (savedState != nullptr) {
        ::setenv("XDG_STATE_HOME", restoreState.c_str(), 1);
    }
}

}  // namespace
}  // namespace bg::platform
