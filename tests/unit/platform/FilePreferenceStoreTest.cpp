// The file-backed preference store: persistence across a reopen, atomic replacement,
// corrupt and missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/headless/LogCapture.h"
#include "backends/shared/FilePreferenceStore.h"

namespace bg::platform {
namespace {

// Drives the file-backed preference store against real files in a temporary folder that each test
// has to itself. The tests write through one store object and read through a fresh one on the same
// path, or put file contents there by hand to play a crash or damage. Where log lines are counted,
// a LogCapture is created before the step that may log. TearDown removes the folder with all that
// was left in it.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    // The process id and the test's name keep parallel runs and neighbouring tests apart.
    // GoogleTest builds the fixture while its test is current, so the test info is available here.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("bg-prefs-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Built from dir, so it must stay declared after it. The sub folder does not exist yet: a
    // store that saves here has to create the parents itself.
    std::string path = (dir / "sub" / "preferences").string();

    void TearDown() override { std::filesystem::remove_all(dir); }
    void WriteFile(const std::string& file, const std::string& content) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The unnamed stream closes at the end of the statement, so the content is in the file
        // before a store opens it.
        std::ofstream(file, std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveAReopen) {
    {
        FilePreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("PlayerName1"));
        // The tab, the newline and the backslash would split or garble an entry in a file of
        // tab-separated lines unless they are escaped.
        store.SetString("PlayerName1", "Zoë\tof\nline two \\ back");
        store.SetString("PlayerName2", "gone soon");
        store.SetInt("AudioOn", 0);
        store.DeleteKey("PlayerName2");
        store.Save();
    }
    FilePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetString("PlayerName1"), "Zoë\tof\nline two \\ back");
    EXPECT_FALSE(reopened.HasKey("PlayerName2"));
    EXPECT_EQ(reopened.GetInt("AudioOn", 1), 0);
    EXPECT_EQ(reopened.GetInt("PlayerName1", 7), 7);  // a string read as an integer
    // The reverse mismatch also falls back to the default: the stored integer 0 is not turned into
    // text.
    EXPECT_EQ(reopened.GetString("AudioOn", "none"), "none");
}

// No Save is called: the unnamed store is destroyed at the end of its statement, and that has to
// write the value.
TEST_F(FilePreferenceStoreTest, UnsavedChangesAreWrittenWhenTheStoreEnds) {
    { FilePreferenceStore(path).SetInt("AudioOn", 1); }
    EXPECT_EQ(FilePreferenceStore(path).GetInt("AudioOn"), 1);
}

TEST_F(FilePreferenceStoreTest, ACrashBetweenWriteAndRenameKeepsTheOldFile) {
    {
        FilePreferenceStore store(path);
        store.SetString("PlayerName1", "old");
        store.Save();
    }
    const std::string saved = ReadFile(path);
    // What a crash leaves behind: the new content, cut short, in the temporary file only.
    PreferenceValues next{{"PlayerName1", std::string("new")}};
    const std::string full = FilePreferenceStore::Serialize(next);
    // Half of the serialized text stands for a write that was interrupted before the rename.
    WriteFile(path + ".tmp", full.substr(0, full.size() / 2));
    LogCapture capture;
    FilePreferenceStore reopened(path);
    EXPECT_EQ(reopened.GetString("PlayerName1"), "old");
    EXPECT_EQ(capture.lines.size(), 0u);
    // Opening a store only reads: the saved file keeps its exact bytes until the next Save.
    EXPECT_EQ(ReadFile(path), saved);
    reopened.SetString("PlayerName1", "newer");
    reopened.Save();  // the stale temporary file is simply replaced
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(FilePreferenceStore(path).GetString("PlayerName1"), "newer");
}

TEST_F(FilePreferenceStoreTest, ACorruptOrTruncatedFileGivesDefaultsAndOneErrorLine) {
    // Besides the cut-off text, the rows hold an integer entry whose value is the word loud and an
    // entry of the unknown type x.
    const std::string valid = FilePreferenceStore::Serialize({{"AudioOn", 0}});
    for (const std::string& content :
         {std::string("\x01\x02garbage"), valid.substr(0, valid.size() - 4),
          std::string("bg-preferences 1\ni\tAudioOn\tloud\nend\n"),
          std::string("bg-preferences 1\nx\tkey\tvalue\nend\n"), std::string("")}) {
        WriteFile(path, content);
        LogCapture capture;
        FilePreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("AudioOn")) << content;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << content;
    }
}

TEST_F(FilePreferenceStoreTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
    LogCapture capture;
    FilePreferenceStore store(path);
    EXPECT_FALSE(store.HasKey("PlayerName1"));
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(FilePreferenceStoreTest, AFailedSaveIsLoggedAndKeepsTheValues) {
    // A regular file used as a parent folder makes the save fail even for root, whom file
    // permissions would not stop.
    WriteFile((dir / "blocker").string(), "a file where a folder should be");
    FilePreferenceStore store((dir / "blocker" / "preferences").string());
    store.SetInt("AudioOn", 0);
    // Created after the store is opened, so only what Save logs is counted.
    LogCapture capture;
    store.Save();
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(store.GetInt("AudioOn", 1), 0);
}

}  // namespace
}  // namespace bg::platform
