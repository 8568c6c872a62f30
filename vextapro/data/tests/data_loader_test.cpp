// The data files read into a list's menu text: the examples of the data file format, the
// "(Sel Data)" group, spaces per list kind, missing, empty and unreadable files.
#include "data/data_loader.h"

#include "data/tests/data_fakes.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

using testing::FakeDataFiles;

// Ends with a backslash so that File and Load can join a bare name to it by plain concatenation;
// the fake keys its files by that full path.
constexpr char kDir[] = "C:\\Vexta\\Data\\";

// File stores text in the fake under kDir + name. Load makes a fresh DataListBuilder for each
// call, so the log it copies out holds only that call's lines.
struct Loader : ::testing::Test {
    FakeDataFiles files;
    void File(const std::string& name, const std::string& text) { files.files[kDir + name] = text; }
    DataListValues Load(int kind, const std::vector<std::string>& names,
                        std::vector<std::string>* log = nullptr) {
        DataListBuilder builder(files, kind);
        DataListValues list = builder.LoadDataList(names, kDir);
        if (log)
            *log = builder.LogLines;
        return list;
    }
};

TEST_F(Loader, WaypointFileWithSendHeaderInEachListKind) {
    File("pos.sel", "SEND=NO\r\n12.5 3.0 -7.25\r\n\r\n13 3 -7\r\n");
    for (const int kind : {kRoidPositionList, kSearchPatternList}) {
        const DataListValues list = Load(kind, {"pos.sel"});
        EXPECT_EQ(list.MenuText, "(Sel Data)[pos]\\12.5 3.0 -7.25 WayPoint 1\\13 3 -7 WayPoint 2");
        EXPECT_EQ(list.GroupCount, 1);
        EXPECT_FALSE(list.NoData);
    }
    EXPECT_EQ(Load(kDatabaseList, {"pos.sel"}).MenuText,
              "(Sel Data)[pos]\\12.5 3.0 -7.25  WayPoint 1\\13 3 -7  WayPoint 2");
}

// The later header-less file's section comes first in the shared group (its spaces collapsed
// like the rest of the list's).
TEST_F(Loader, HeaderlessFilesShareOneGroupLaterFirst) {
    // a.sel and b.sel have no "(" group line, so both land in the one "(Sel Data)" group with b's
    // section first; c.dat keeps its own "(Own)" group, giving 2 groups. Each file numbers its
    // waypoints from 1, and "4  5 6" is collapsed to "4 5 6".
    File("a.sel", "1 2 3\n");
    File("b.sel", "4  5 6\n");
    File("c.dat", "(Own)\n[x]\nitem\n");
    const DataListValues list = Load(kRoidPositionList, {"a.sel", "c.dat", "b.sel"});
    EXPECT_EQ(list.MenuText, "(Sel Data)[b]\\4 5 6 WayPoint 1[a]\\1 2 3 WayPoint 1(Own)[x]\\item");
    EXPECT_EQ(list.GroupCount, 2);
}

// ReadDataFile returns one file's menu text without going through LoadDataList; each case gets a
// fresh database-list builder over the growing fake.
TEST_F(Loader, FileLinesAndCleaning) {
    struct Case {
        const char* name;
        const char* text;
        const char* menuText;
    };
    // Traced from the cases: one-character lines ("x") and lines of only backslashes and spaces
    // vanish. Backslashes are removed ("a\\b" gives "ab"), and a lone CR also ends a line. Lines
    // starting with "(" or "[" follow without a "\\" separator, and a "(" inside a line starts
    // nothing. Suffix ".SEL" and ".sel.bak" add waypoints, but "my.data.sel" does not. SEND lines
    // stay in a .dat file. A first line that is not a group puts the file under "(Sel
    // Data)[lower]".
    const Case cases[] = {
        {"one.dat", "(G)\n[S]\nx\n\\\\ \\\n  \n\tab\tc \n", "(G)[S]\\ab  c"},
        {"notes.SEL", "(G)\n[S]\nfirst\nsecond", "(G)[S]\\first  WayPoint 1\\second  WayPoint 2"},
        {"notes.dat", "(G)\n[S]\nfirst", "(G)[S]\\first"},
        {"notes.sel.bak", "(G)[S]\nfirst", "(G)[S]\\first  WayPoint 1"},
        {"my.data.sel", "(G)[S]\nfirst", "(G)[S]\\first"},
        {"cr.dat", "(G)\r[S]\ra\\b\r\nc(d", "(G)[S]\\ab\\c(d"},
        {"send.dat", "(G)\nSEND=NO\nsend=no", "(G)\\SEND=NO\\send=no"},
        {"lower.dat", "send=yes\n(G)", "(Sel Data)[lower]\\send=yes(G)"},
        {"onlysend.dat", "SEND", ""},
        {"brackets.dat", "  (G) \n[S]x\n", "(G)[S]x"},
    };
    for (const Case& c : cases) {
        File(c.name, c.text);
        DataListBuilder builder(files, kDatabaseList);
        std::string menuText = builder.ReadDataFile(kDir + std::string(c.name));
        EXPECT_EQ(menuText, c.menuText) << c.name;
    }
}

// A file's waypoint kind depends on its own name, not on the folder's.
TEST_F(Loader, TheDirectoryNamePlaysNoPart) {
    // The folder name ends in ".sel" but the file is ".dat", and no " WayPoint 1" is added.
    files.files["C:\\Data.sel\\notes.dat"] = "(G)[S]\nxx";
    DataListBuilder builder(files, kDatabaseList);
    EXPECT_EQ(builder.ReadDataFile("C:\\Data.sel\\notes.dat"), "(G)[S]\\xx");
}

// blank.dat holds only line ends, a space and a backslash, yet is logged as zero length like
// empty.dat. The not-found line names the bare file and a fixed relative folder, not kDir. Log
// lines follow the order of the names.
TEST_F(Loader, MissingAndEmptyFilesContributeNothing) {
    File("a.dat", "(A)[s]\\x\n");
    File("empty.dat", "");
    File("blank.dat", "\r\n \r\n\\\r\n");
    File("c.dat", "(C)[s]\nyy\n");
    std::vector<std::string> log;
    const DataListValues list =
        Load(kDatabaseList, {"a.dat", "empty.dat", "gone.dat", "blank.dat", "c.dat"}, &log);
    EXPECT_EQ(list.MenuText, "(A)[s]x(C)[s]\\yy");
    EXPECT_EQ(list.GroupCount, 2);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "\"C:\\Vexta\\Data\\empty.dat\" data file zero length.",
                       "\"gone.dat\" data file not found in \"..\\VextaPro\\Data\" directory.",
                       "\"C:\\Vexta\\Data\\blank.dat\" data file zero length."}));
}

// Both a missing file and no names at all give the placeholder group with NoData. Load overwrites
// the log, so the last check sees the empty list's log of zero lines.
TEST_F(Loader, ListWithoutAnyFile) {
    std::vector<std::string> log;
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"MySelvane.dat"}, std::vector<std::string>{}}) {
        const DataListValues list = Load(kRoidPositionList, names, &log);
        EXPECT_EQ(list.MenuText, "(***No Data Found***)[***No Data Found***]");
        EXPECT_EQ(list.GroupCount, 1);
        EXPECT_TRUE(list.NoData);
        EXPECT_EQ(log.size(), names.size());
    }
    EXPECT_EQ(log, (std::vector<std::string>{}));
}

// A file that exists but holds nothing usable: an empty list, not one without data.
TEST_F(Loader, FileWithoutUsableLines) {
    // "a" is a one-character line and is dropped, so nothing is left; NoData stays false because
    // the file was found.
    File("x.dat", "a\n\n");
    const DataListValues list = Load(kDatabaseList, {"x.dat"});
    EXPECT_EQ(list.MenuText, "");
    EXPECT_EQ(list.GroupCount, 0);
    EXPECT_FALSE(list.NoData);
}

// The unreadable set is keyed by the full path. The VpError leaves Load instead of being logged,
// so a.dat's text is not returned.
TEST_F(Loader, UnreadableFileEndsTheLoad) {
    File("a.dat", "(A)[s]\nx\n");
    File("bad.dat", "(B)");
    files.unreadable.insert(std::string(kDir) + "bad.dat");
    EXPECT_THROW(Load(kDatabaseList, {"a.dat", "bad.dat"}), VpError);
}

// ".sel" alone and "a.sel.bak" count, in any letter case. "my.data.sel" is rejected although it
// ends in ".sel", and "sel" and "possel" have no dot before the suffix.
TEST(DataFileNames, WaypointFiles) {
    for (const char* name : {"pos.sel", "notes.SEL", "x.Sel", "a.sel.bak", ".sel"})
        EXPECT_TRUE(IsWaypointFile(name)) << name;
    for (const char* name : {"notes.dat", "sel", "my.data.sel", "pos.se", "possel"})
        EXPECT_FALSE(IsWaypointFile(name)) << name;
}

} // namespace
} // namespace vp
