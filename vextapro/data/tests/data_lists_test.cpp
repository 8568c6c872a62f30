// The Files tab and the loads of the three lists: the stored form, the default Roid Position
// List, dragging and deleting, Save and Cancel, and the start-up load on a worker thread that
// hands each finished list to the GUI thread.
#include "data/data_lists.h"

#include "data/tests/data_fakes.h"

#include "core/tests/core_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vp {
namespace {

using testing::CoreHarness;
using testing::FakeDataFiles;
using testing::QueuedGuiThread;

constexpr char kDir[] = "C:\\Vexta\\Data\\";

struct Lists : ::testing::Test {
    CoreHarness h;
    FakeDataFiles files;
    QueuedGuiThread gui;
    int resets = 0;
    DataLists data{h.core, {files, gui}, {.resetListSelection = [this] { ++resets; }}};

    void File(const std::string& name, const std::string& text) { files.files[kDir + name] = text; }
    std::string Stored(const char* key) { return h.ini.Get("DataList", key).value_or("(none)"); }
    std::string Text(int kind) { return data.List(kind) ? data.List(kind)->MenuText : "(null)"; }
};

TEST(StoredFileLists, FormAndReading) {
    EXPECT_EQ(StoredFileList({"a.sel", "b.dat"}), "a.sel;b.dat;");
    EXPECT_EQ(StoredFileList({}), "");
    EXPECT_EQ(ParseStoredFileList("a.sel;b.dat;"), (std::vector<std::string>{"a.sel", "b.dat"}));
    EXPECT_EQ(ParseStoredFileList("a.sel;b.dat"), (std::vector<std::string>{"a.sel", "b.dat"}));
    EXPECT_EQ(ParseStoredFileList(";;a.sel;;a.sel;"), (std::vector<std::string>{"a.sel"}));
    EXPECT_EQ(ParseStoredFileList(""), (std::vector<std::string>{}));
    EXPECT_TRUE(MatchesDataFileMask("pos.SEL", kDataFileMask));
    EXPECT_TRUE(MatchesDataFileMask("MySelvane.dat", kDataFileMask));
    EXPECT_FALSE(MatchesDataFileMask("notes.txt", kDataFileMask));
    EXPECT_FALSE(MatchesDataFileMask("dat", kDataFileMask));
}

// No Roid Position List stored: "MySelvane.dat" is put in, written, and all three lists loaded.
TEST_F(Lists, DefaultRoidPositionListIsSavedAndLoaded) {
    h.ini.Set("DataList", "DBFiles", "info.dat;");
    File("info.dat", "(I)[s]\nnote\n");
    data.bCancelSelvaneClick();
    EXPECT_EQ(data.lbRPList.Items(), (std::vector<std::string>{"MySelvane.dat"}));
    EXPECT_EQ(h.ini.WrittenKeys(),
              (std::vector<std::string>{"DataList/ArtiFiles", "DataList/RoidFiles", "DataList/DBFiles"}));
    EXPECT_EQ(Stored("RoidFiles"), "MySelvane.dat;");
    EXPECT_EQ(Stored("ArtiFiles"), "");
    EXPECT_EQ(Stored("DBFiles"), "info.dat;");
    EXPECT_EQ(Text(kRoidPositionList), "(***No Data Found***)[***No Data Found***]");
    EXPECT_TRUE(data.List(kRoidPositionList)->NoData);
    EXPECT_EQ(Text(kSearchPatternList), "(***No Data Found***)[***No Data Found***]");
    EXPECT_EQ(Text(kDatabaseList), "(I)[s]\\note");

    // Stored now: the next refill writes nothing.
    h.ini.writes.clear();
    data.bCancelSelvaneClick();
    EXPECT_TRUE(h.ini.writes.empty());
}

TEST_F(Lists, MissingFileIsLogged) {
    h.ini.Set("DataList", "RoidFiles", "MySelvane.dat;");
    h.core.Log.LogEnabled = true;
    h.files.dirs.insert("C:\\Vexta\\Log\\");
    data.bCancelSelvaneClick();
    data.LoadDataList(kRoidPositionList);
    ASSERT_EQ(h.core.Log.lbLogFile.Count(), 2u);
    EXPECT_EQ(h.core.Log.lbLogFile.Items()[1],
              "21:07; \"MySelvane.dat\" data file not found in \"..\\VextaPro\\Data\" directory.");
    EXPECT_EQ(resets, 1);
}

// Drags are taken from the available-files box only; a name already in the list is not added
// again; the lists stay sorted; Delete removes the selected name; Cancel drops it all.
TEST_F(Lists, DragDeleteClearAndCancel) {
    h.ini.Set("DataList", "RoidFiles", "b.sel;");
    File("b.sel", "1 2 3");
    File("A.sel", "");
    File("c.DAT", "");
    File("notes.txt", "");
    files.files["C:\\Vexta\\Data\\sub\\d.sel"] = "";
    data.bCancelSelvaneClick();
    EXPECT_EQ(data.lbDataFileDir.Items(), (std::vector<std::string>{"A.sel", "b.sel", "c.DAT"}));

    data.lbDataFileDir.SetItemIndex(2);
    EXPECT_TRUE(data.ListDragOver(data.lbRPList, data.lbDataFileDir));
    EXPECT_FALSE(data.ListDragOver(data.lbRPList, data.lbSPList));
    EXPECT_FALSE(data.ListDragOver(data.lbDataFileDir, data.lbDataFileDir));
    data.ListDragDrop(data.lbRPList, data.lbDataFileDir);
    data.lbDataFileDir.SetItemIndex(0);
    data.ListDragDrop(data.lbRPList, data.lbDataFileDir);
    data.lbDataFileDir.SetItemIndex(1);
    data.ListDragDrop(data.lbRPList, data.lbDataFileDir); // b.sel: there already
    data.ListDragDrop(data.lbRPList, data.lbSPList);      // not from the box
    EXPECT_EQ(data.lbRPList.Items(), (std::vector<std::string>{"A.sel", "b.sel", "c.DAT"}));

    data.ListKeyDown(data.lbRPList, kVkDelete); // nothing selected
    EXPECT_EQ(data.lbRPList.Count(), 3u);
    data.lbRPList.SetItemIndex(1);
    data.ListKeyDown(data.lbRPList, 'A');
    EXPECT_EQ(data.lbRPList.Count(), 3u);
    data.ListKeyDown(data.lbRPList, kVkDelete);
    EXPECT_EQ(data.lbRPList.Items(), (std::vector<std::string>{"A.sel", "c.DAT"}));
    EXPECT_EQ(data.lbRPList.ItemIndex(), -1);

    data.lbDataFileDir.SetItemIndex(0);
    data.ListDragDrop(data.lbDBList, data.lbDataFileDir);
    data.bClearDBList.Click();
    EXPECT_EQ(data.lbDBList.Count(), 0u);

    data.bCancelSelvane.Click();
    EXPECT_EQ(data.lbRPList.Items(), (std::vector<std::string>{"b.sel"}));
    EXPECT_TRUE(h.ini.writes.empty());
}

TEST_F(Lists, SaveStoresAndLoadsTheThreeLists) {
    h.ini.Set("DataList", "RoidFiles", "b.sel;");
    File("b.sel", "1 2 3");
    File("a.dat", "(A)[s]\nx1\n");
    data.bCancelSelvaneClick();
    data.lbDataFileDir.SetItemIndex(0); // a.dat
    data.ListDragDrop(data.lbSPList, data.lbDataFileDir);
    data.ListDragDrop(data.lbRPList, data.lbDataFileDir);
    data.bAcceptSelvane.Click();
    EXPECT_EQ(h.ini.WrittenKeys(),
              (std::vector<std::string>{"DataList/ArtiFiles", "DataList/RoidFiles", "DataList/DBFiles"}));
    EXPECT_EQ(Stored("RoidFiles"), "a.dat;b.sel;");
    EXPECT_EQ(Stored("ArtiFiles"), "a.dat;");
    EXPECT_EQ(Stored("DBFiles"), "");
    EXPECT_EQ(Text(kRoidPositionList), "(A)[s]\\x1(Sel Data)[b]\\1 2 3 WayPoint 1");
    EXPECT_EQ(data.List(kRoidPositionList)->GroupCount, 2);
    EXPECT_EQ(Text(kSearchPatternList), "(A)[s]\\x1");
    EXPECT_TRUE(data.List(kDatabaseList)->NoData);
}

// A file that cannot be read: that list keeps what it had, the others load, the error is raised.
TEST_F(Lists, UnreadableFileKeepsTheListAndReportsAfterTheOthers) {
    h.ini.Set("DataList", "RoidFiles", "a.dat;");
    h.ini.Set("DataList", "DBFiles", "i.dat;");
    File("a.dat", "(A)[s]\nx1\n");
    File("i.dat", "(I)[s]\nold\n");
    data.bCancelSelvaneClick();
    data.LoadDataList(kRoidPositionList);
    File("a.dat", "(A)[s]\nchanged\n");
    File("i.dat", "(I)[s]\nnew\n");
    files.unreadable.insert(std::string(kDir) + "a.dat");
    EXPECT_THROW(data.bAcceptSelvaneClick(), VpError);
    EXPECT_EQ(Text(kRoidPositionList), "(A)[s]\\x1");
    EXPECT_EQ(Text(kDatabaseList), "(I)[s]\\new");
}

// The start-up load reads on a thread of its own and changes nothing the GUI thread sees until
// each finished list is handed over there, whole.
TEST_F(Lists, StartUpLoadPublishesEachListWholeOnTheGuiThread) {
    h.ini.Set("DataList", "RoidFiles", "a.sel;b.sel;");
    h.ini.Set("DataList", "DBFiles", "i.dat;");
    File("a.sel", "1 1 1\n2 2 2\n");
    File("b.sel", "3 3 3\n");
    File("i.dat", "(I)[s]\nnote\n");
    data.bCancelSelvaneClick();
    files.Hold(std::string(kDir) + "b.sel");
    data.StartLoading();
    files.WaitUntilHeld();
    // The worker is in the middle of the Roid Position List.
    EXPECT_EQ(gui.RunPosted(), 0);
    EXPECT_EQ(data.List(kRoidPositionList), nullptr);
    files.Release();
    data.WaitForLoading();
    EXPECT_EQ(files.readers.count(std::this_thread::get_id()), 0u) << "the files are read on the worker";
    EXPECT_EQ(data.List(kDatabaseList), nullptr) << "nothing is published before the GUI thread runs it";
    EXPECT_EQ(gui.RunPosted(), 3);
    EXPECT_EQ(Text(kRoidPositionList),
              "(Sel Data)[b]\\3 3 3 WayPoint 1[a]\\1 1 1 WayPoint 1\\2 2 2 WayPoint 2");
    EXPECT_EQ(Text(kDatabaseList), "(I)[s]\\note");
    EXPECT_EQ(resets, 2) << "the lists with files forget the menu's chosen group";
}

// A Save while the start-up load runs wins: the older background result is not published over it.
TEST_F(Lists, LaterLoadWinsOverTheStartUpLoad) {
    h.ini.Set("DataList", "RoidFiles", "a.dat;");
    File("a.dat", "(A)[s]\nold\n");
    data.bCancelSelvaneClick();
    data.StartLoading();
    data.WaitForLoading();
    File("a.dat", "(A)[s]\nnew\n");
    data.LoadDataList(kRoidPositionList);
    gui.RunPosted();
    EXPECT_EQ(Text(kRoidPositionList), "(A)[s]\\new");
}

TEST_F(Lists, StoppedLoadPublishesNothingMore) {
    h.ini.Set("DataList", "RoidFiles", "a.dat;");
    File("a.dat", "(A)[s]\nx1\n");
    data.bCancelSelvaneClick();
    data.StartLoading();
    data.WaitForLoading();
    data.StopLoading();
    gui.RunPosted();
    EXPECT_EQ(data.List(kRoidPositionList), nullptr);
}

} // namespace
} // namespace vp
