// The slot over real files: what was stored comes back; a document that cannot be used
// (unreadable, damaged, cut short, of another format, or refused by its reader) is logged
// in one line, kept under another name with its bytes, and not found again; a store that
// cannot write says so once per series of failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "backends/headless/LogCapture.h"
#include "backends/shared/FileSaveStore.h"
#include "game/save/SaveEnvelope.h"
#include "game/save/SaveSlot.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

// Puts documents into a folder, sound ones through the slot and broken ones straight into the
// file, then checks what the slot returns, logs and leaves on disk. A document that cannot be used
// must be renamed with its bytes unchanged, so the next load finds nothing and logs nothing. The
// fixture names its folder by process and test and removes it at the end. Folder, store and slot
// are declared in the order they depend on each other.
class SaveSlotTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() /
                      ("bg-slot-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform::FileSaveStore store{folder.string()};
    SaveSlot slot{store, "match", "match"};

    void TearDown() override { fs::remove_all(folder); }
    // Writes the bytes as they are, with no envelope and without the slot, so a test can place any
    // damage.
    void WriteFile(const fs::path& path, const std::string& content) {
        fs::create_directories(folder);
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(SaveSlotTest, NothingSavedIsNoMatchAndNoLogLine) {
    platform::LogCapture log;
    EXPECT_FALSE(slot.Load().has_value());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveSlotTest, WhatWasStoredComesBackAndClearRemovesIt) {
    ASSERT_TRUE(slot.Store("first"));
    ASSERT_TRUE(slot.Store("second"));
    // A second slot over the same store reads the document, so the answer comes from the file and
    // not from what slot remembers. An empty result would not equal the text and would fail as
    // well.
    EXPECT_EQ(SaveSlot(store, "match", "match").Load(), "second");
    slot.Clear();
    EXPECT_FALSE(slot.Load().has_value());
    EXPECT_FALSE(fs::exists(folder / "match"));
}

TEST_F(SaveSlotTest, EachUnusableDocumentIsLoggedOnceSetAsideAndNotFoundAgain) {
    const std::string sealed = SaveEnvelope::Seal("backgammon-match 1\nend\n");
    struct Case {
        const char* what;
        std::string content;
        const char* logged;
    };
    // The document of another version has a well-formed header for an empty payload, so its format
    // number is the only thing to refuse. In the changed one a byte before the last newline
    // differs while the length stays the same.
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"truncated", sealed.substr(0, sealed.size() - 5), "cut short"},
        {"one byte changed", sealed.substr(0, sealed.size() - 2) + "X\n", "checksum"},
        {"another version", "backgammon-save 9 0 00000000\n", "format 9"},
        {"not ours", "\x89PNG\r\n\x1a\n", "not a saved game"},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "match", c.content);
        // Made anew for each case, after the file is written, so the count of one belongs to this
        // load alone.
        platform::LogCapture log;
        EXPECT_FALSE(slot.Load().has_value()) << c.what;
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_EQ(log.lines[0].level, platform::LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.logged)) << c.what << ": " << log.lines[0].text;
        EXPECT_TRUE(log.Contains("kept as " + (folder / "match.unusable-1").string()))
            << log.lines[0].text;
        EXPECT_EQ(ReadFile(folder / "match.unusable-1"), c.content) << c.what;
        EXPECT_FALSE(fs::exists(folder / "match"));
        EXPECT_FALSE(slot.Load().has_value());
        EXPECT_EQ(log.lines.size(), 1u) << "the next start finds nothing";
        // Without this the next case would be set aside as number 2, and the checks above would
        // read the old file.
        fs::remove(folder / "match.unusable-1");
    }
}

TEST_F(SaveSlotTest, ADocumentThatCannotBeReadIsSetAside) {
    // The name exists but cannot be read as a file, which must not be taken for nothing saved.
    fs::create_directories(folder / "match");  // something that is no file
    platform::LogCapture log;
    EXPECT_FALSE(slot.Load().has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be read")) << log.lines[0].text;
    // The directory itself is moved aside, so it does not block the name for later saves.
    EXPECT_TRUE(fs::is_directory(folder / "match.unusable-1"));
}

TEST_F(SaveSlotTest, APayloadItsReaderRefusesIsSetAsideUnderTheNextFreeName) {
    WriteFile(folder / "match.unusable-1", "an earlier one");
    ASSERT_TRUE(slot.Store("backgammon-match 7\n"));
    // The envelope is sound, so Load succeeds. What the payload means is for its reader to judge,
    // who reports back through Refuse.
    ASSERT_TRUE(slot.Load().has_value());
    platform::LogCapture log;
    slot.Refuse("match text of version 7");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("match text of version 7"));
    // The copy set aside earlier must not be overwritten, so the new one takes number 2.
    EXPECT_EQ(ReadFile(folder / "match.unusable-1"), "an earlier one");
    EXPECT_EQ(SaveEnvelope::Open(ReadFile(folder / "match.unusable-2")).payload,
              "backgammon-match 7\n");
    EXPECT_FALSE(slot.Load().has_value());
}

TEST_F(SaveSlotTest, AStoreThatCannotWriteKeepsThePreviousDocumentAndSaysSoOncePerSeries) {
    ASSERT_TRUE(slot.Store("kept"));
    // A directory in the place of the temporary file makes the write fail before the real document
    // is touched.
    fs::create_directories(folder / "match.tmp");  // the temporary file cannot be made
    platform::LogCapture log;
    EXPECT_FALSE(slot.Store("lost 1"));
    EXPECT_FALSE(slot.Store("lost 2"));
    // Two failures in a row give one line, so a full disk would not fill the log at every step.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("Could not save the match"));
    EXPECT_EQ(slot.Load(), "kept");
    fs::remove(folder / "match.tmp");
    // A store that works ends the series, so the failure after it is logged again and the count
    // goes to 2.
    EXPECT_TRUE(slot.Store("saved again"));
    fs::create_directories(folder / "match.tmp");
    EXPECT_FALSE(slot.Store("lost 3"));
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace bg
