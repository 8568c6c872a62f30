// The command log: what is logged, the file of the run, the Log tab's size, the log viewer.
#include "core/tests/core_fakes.h"

#include "core/command_log.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

using testing::FakeFileSystem;
using testing::FakeProfileStore;
using testing::ManualClock;

// The log directory lies below the program directory; SetUp creates only the parent, so the first
// logged line has to create this one.
constexpr char kDir[] = "C:\\Vexta\\Log\\";

struct CommandLogTest : ::testing::Test {
    FakeFileSystem files;
    ManualClock clock;
    testing::LogFakes fakes;
    CommandLog log{fakes.For(files, clock)};
    // The Log tab's list box, held by reference so each test sees the lines AppendLog has added so
    // far.
    const ListBox& list = log.lbLogFile;

    void SetUp() override {
        files.dirs.insert("C:\\Vexta\\");
        log.SetLogDir(kDir);
        log.LogEnabled = true;
    }
    // at() throws when the file does not exist, so a missing log file fails the test instead of
    // comparing as empty.
    std::string File(const std::string& name) { return files.files.at(kDir + name); }
};

// Lines shorter than two characters are dropped even with logging on, and dropping them leaves the
// directory and the file name unmade.
TEST_F(CommandLogTest, NothingIsWrittenWhileLoggingIsOffOrForOneCharacter) {
    log.LogEnabled = false;
    log.AppendLog("//getmarket");
    log.LogEnabled = true;
    log.AppendLog("x");
    log.AppendLog("");
    EXPECT_TRUE(files.files.empty());
    EXPECT_FALSE(files.DirectoryExists(kDir));
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(log.LogFileName(), "");
}

// The tab and the carriage return are removed, not replaced: "/selvane\t12 34\r" becomes
// "/selvane12 34". The name is fixed at the first line, so the line at minute 9 still goes into
// the 2107 file; file lines end in CR LF, list lines have no ending.
TEST_F(CommandLogTest, TheFirstLineCreatesTheRunsFileWithItsHeaderAndLinesLoseControlCharacters) {
    log.AppendLog("/selvane\t12 34\r");
    clock.now.minute = 9;
    log.AppendLog("ab");
    EXPECT_EQ(log.LogFileName(), "040315_2107.log");
    EXPECT_EQ(File("040315_2107.log"),
              "Log created 15.3.2004; 21:07:33\r\n21:07; /selvane12 34\r\n21:09; ab\r\n");
    const std::vector<std::string> shown = {"Log created 15.3.2004; 21:07:33", "21:07; /selvane12 34",
                                            "21:09; ab"};
    EXPECT_EQ(list.Items(), shown);
}

// Each later log of the same minute finds the name taken and gets the next suffix, _2 then _3,
// while the earlier files keep only their own lines.
TEST_F(CommandLogTest, ASecondRunInTheSameMinuteGetsAFileOfItsOwn) {
    log.AppendLog("first run");
    CommandLog second(fakes.For(files, clock));
    second.SetLogDir(kDir);
    second.LogEnabled = true;
    second.AppendLog("second run");
    CommandLog third(fakes.For(files, clock));
    third.SetLogDir(kDir);
    third.LogEnabled = true;
    third.AppendLog("third run");
    EXPECT_EQ(second.LogFileName(), "040315_2107_2.log");
    EXPECT_EQ(third.LogFileName(), "040315_2107_3.log");
    EXPECT_EQ(File("040315_2107.log"), "Log created 15.3.2004; 21:07:33\r\n21:07; first run\r\n");
    EXPECT_EQ(File("040315_2107_2.log"), "Log created 15.3.2004; 21:07:33\r\n21:07; second run\r\n");
}

// With LogBufSize 3 the list keeps the newest three lines and drops the header as well.
TEST_F(CommandLogTest, TheListKeepsLogBufSizeLinesAndTheFileKeepsAll) {
    log.LogBufSize = 3;
    for (const char* t : {"one", "two", "three", "four", "five"})
        log.AppendLog(t);
    const std::vector<std::string> shown = {"21:07; three", "21:07; four", "21:07; five"};
    EXPECT_EQ(list.Items(), shown);
    EXPECT_EQ(File("040315_2107.log"), "Log created 15.3.2004; 21:07:33\r\n21:07; one\r\n21:07; two\r\n"
                                       "21:07; three\r\n21:07; four\r\n21:07; five\r\n");
}

// The file name is already chosen when the directory fails; the next call then meets the file
// system's path error, also raised as VpError.
TEST_F(CommandLogTest, ADirectoryThatCannotBeCreatedRaisesAndLaterCallsReportTheFileError) {
    files.creatable = false;
    try {
        log.AppendLog("line");
        FAIL() << "no error";
    } catch (const VpError& e) {
        EXPECT_STREQ(e.what(), "Cannot create directory: C:\\Vexta\\Log\\");
    }
    EXPECT_EQ(log.LogFileName(), "040315_2107.log");
    EXPECT_THROW(log.AppendLog("line"), VpError);
    EXPECT_EQ(list.Count(), 0u);
}

// The count of 2 is the header and "one": a line is listed only after it has been appended to the
// file.
TEST_F(CommandLogTest, ALogFileDeletedMeanwhileIsReportedAndTheLineNotListed) {
    log.AppendLog("one");
    files.files.clear();
    EXPECT_THROW(log.AppendLog("two"), VpError);
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(CommandLogTest, TheViewerStepsWithinTheListAndShortensLongLines) {
    EXPECT_EQ(log.StepViewLine(-1), "Log is Empty");
    log.AppendLog("one");
    log.AppendLog(std::string(70, 'x') + "END");
    // The cursor starts at 0: a step back shows line 1, the header, whole.
    EXPECT_EQ(log.StepViewLine(-1), "Log created 15.3.2004; 21:07:33");
    EXPECT_EQ(log.StepViewLine(+1), "21:07; one");
    const std::string last = log.StepViewLine(+5);
    EXPECT_EQ(log.LogViewCursor, 3);
    EXPECT_EQ(last.size(), 60u);
    EXPECT_EQ(last.substr(57), "END");
}

TEST_F(CommandLogTest, DeletingTheViewedLineNeedsACursor) {
    log.AppendLog("one");
    log.AppendLog("two");
    log.DeleteViewedLine(); // cursor 0: nothing
    EXPECT_EQ(list.Count(), 3u);
    log.StepViewLine(2);
    log.DeleteViewedLine();
    const std::vector<std::string> shown = {"Log created 15.3.2004; 21:07:33", "21:07; two"};
    EXPECT_EQ(list.Items(), shown);
}

// The dialog reads the size from the settings store, not from the log; Save writes it back as text
// and trims the list at once to the newest lines.
TEST_F(CommandLogTest, TheSizeDialogRestoresTheStoredValueAndSaveTrimsAtOnce) {
    FakeProfileStore store;
    IniFile ini(store);
    for (const char* t : {"one", "two", "three", "four"})
        log.AppendLog(t);
    store.Set("Setup", "LogBufSize", "50");
    TfrmLogBuf dialog(log, ini);
    dialog.FormShow();
    EXPECT_EQ(dialog.seLogBuf.Value(), 50);
    dialog.seLogBuf.SetValue(7);
    dialog.bClearClick();
    EXPECT_EQ(dialog.seLogBuf.Value(), 50);
    dialog.seLogBuf.SetValue(2);
    dialog.bSaveClick();
    EXPECT_TRUE(dialog.Done);
    EXPECT_EQ(store.Get("Setup", "LogBufSize"), "2");
    const std::vector<std::string> shown = {"21:07; three", "21:07; four"};
    EXPECT_EQ(list.Items(), shown);
    dialog.seLogBuf.SetValue(-3); // no limits on the box: the list simply empties
    dialog.bSaveClick();
    EXPECT_EQ(list.Count(), 0u);
}

// Load sets both the box and the flag from the stored "1". ShowLogLine sends the viewer's text to
// the chat on channel 1, clearing it first.
TEST_F(CommandLogTest, ShowLogLineTypesIntoTheChatOnChannelOneAndTheBoxSwitchesLogging) {
    fakes.store.Set("Setup", "LogEnabled", "1");
    log.LogEnabled = false;
    log.Load(fakes.ini);
    EXPECT_TRUE(log.chkLogEnabled.Checked());
    EXPECT_TRUE(log.LogEnabled);
    std::vector<testing::RecordingChat::Line>& chat = fakes.chat.lines;
    log.ShowLogLine(-1);
    ASSERT_EQ(chat.size(), 1u);
    EXPECT_EQ(chat[0].text, "Log is Empty");
    EXPECT_TRUE(chat[0].clearFirst);
    EXPECT_EQ(chat[0].channel, 1);
    log.AppendLog("//viewlog");
    log.ShowLogLine(-1);
    EXPECT_EQ(chat[1].text, "Log created 15.3.2004; 21:07:33");
    // Logging switched off by its box.
    log.chkLogEnabled.SetChecked(false);
    log.AppendLog("not logged");
    EXPECT_EQ(list.Count(), 2u);
}

TEST_F(CommandLogTest, TheBufferButtonShowsTheSizeDialog) {
    fakes.store.Set("Setup", "LogBufSize", "42");
    int shownWith = 0;
    fakes.dialog.onShow = [&](TfrmLogBuf& d) {
        d.FormShow();
        shownWith = d.seLogBuf.Value();
    };
    // The click hands a TfrmLogBuf to the dialog port, whose FormShow loads the stored 42.
    log.btnLogBufCfg.Click();
    EXPECT_EQ(fakes.dialog.shown, 1);
    EXPECT_EQ(shownWith, 42);
}

} // namespace
} // namespace vp
