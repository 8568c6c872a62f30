// The roid database conversion, byte for byte: one small raw database per rule.
#include "downloads/roid_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vp::ConvertRoidDatabase;

// Every case below is prefixed with this header line, so each converted result must report the
// selDate "08-17-02" taken from it, and the header itself never becomes a record.
const std::string kHeader = "Updated: 08-17-02 12:00;Selvane roid database\n";

// A record whose size field starts at the given (0-based) column, so that a cut at 119
// characters falls where a case wants it.
std::string RecordWithSizeAt(std::size_t column, const std::string& size) {
    // The tail is 24 characters, so the record is "1;" plus column - 26 sector characters plus the
    // tail, and the size field begins exactly at column; column must be at least 26 or the
    // unsigned subtraction wraps. Example: column 116 gives a 90-character sector, and a cut at
    // 119 keeps only the first 3 characters of the size.
    const std::string tail = ";Nav;1000;2000;3000;ice;";
    return "1;" + std::string(column - 2 - tail.size(), 'S') + tail + size;
}

// One input per rule: the rule names the behaviour in failure messages, and records is appended to
// kHeader before conversion.
struct Case {
    const char* rule;
    std::string records; // the raw database after its header
    std::string dat;     // the expected "MySelvane.dat"
};

TEST(RoidConversion, EachRuleByteForByte) {
    // The 90-character sector that RecordWithSizeAt(116, ...) builds; the column-114 case uses 88
    // characters, hence substr(2).
    const std::string longSector = std::string(116 - 2 - 24, 'S');
    // The expected item lines show positions divided by 1000 with one decimal (50 becomes 0.1, 49
    // becomes 0.0, -4050 becomes -4.1), material and size names mapped to short forms, and "<n>"
    // counting items within a point section. In the removal case, "1;A" plus 108 apostrophes is
    // 111 characters, so the third position ends at column 118 and the 119-character cut drops
    // material and size before the apostrophes are taken out.
    const Case cases[] = {
        {"an exact half goes away from zero, below it towards zero", "1;Alpha;Nav 1;50;-50;49;ice;chip\n",
         "(Alpha)\r\n[Nav 1]\r\n0.1 -0.1 0.0 ice chip  <1>\r\n"},
        {"no minus sign on a value that rounds to zero", "1;Alpha;Nav 1;-49;150;-150;ice;small\n",
         "(Alpha)\r\n[Nav 1]\r\n0.0 0.2 -0.2 ice small <1>\r\n"},
        {"kilometres with one decimal", "1;Alpha;Nav 1;-4050;999950;12345;ice;big\n",
         "(Alpha)\r\n[Nav 1]\r\n-4.1 1000.0 12.3 ice big  <1>\r\n"},
        {"32-bit extremes and just past them", "1;Alpha;Nav 1;2147483647;-2147483648;4294967296;ice;med.\n",
         "(Alpha)\r\n[Nav 1]\r\n2147483.6 -2147483.6 4294967.3 ice med  <1>\r\n"},
        {"past 64 bits, and the 44-character cut",
         "1;Alpha;Nav 1;9223372036854775807;-99999999999999999999950;0;custom;chip\n",
         "(Alpha)\r\n[Nav 1]\r\n9223372036854775.8 -100000000000000000000.0  <1>\r\n"},
        {"leading spaces and a plus sign", "1;Alpha;Nav 1;  1500;+2500;-0;ice;chip\n",
         "(Alpha)\r\n[Nav 1]\r\n1.5 2.5 0.0 ice chip  <1>\r\n"},
        {"the material and size tables",
         "1;A;N;1000;0;0;prec. "
         "metals;chip\n2;A;N;2000;0;0;semifluxor;small\n3;A;N;3000;0;0;radioactive;med.\n"
         "4;A;N;4000;0;0;ice;big\n5;A;N;5000;0;0;custom;small\n",
         "(A)\r\n[N]\r\n1.0 0.0 0.0 prec chip  <1>\r\n2.0 0.0 0.0 semi small <2>\r\n3.0 0.0 0.0 rad med  "
         "<3>\r\n"
         "4.0 0.0 0.0 ice big  <4>\r\n5.0 0.0 0.0 cust small <5>\r\n"},
        {"the tables match exactly: capital Radioactive, Ice, Big, med are unknown",
         "1;A;N;1000;0;0;Radioactive;Big\n2;A;N;2000;0;0;Ice;med\n3;A;N;3000;0;0;;\n",
         "(A)\r\n[N]\r\n1.0 0.0 0.0 --- --- <1>\r\n2.0 0.0 0.0 --- --- <2>\r\n3.0 0.0 0.0 --- --- <3>\r\n"},
        {"the 119-character cut inside the size field", RecordWithSizeAt(116, "small;more fields") + "\n",
         std::string("(") + longSector + ")\r\n[Nav]\r\n1.0 2.0 3.0 ice --- <1>\r\n"},
        {"the cut just after a size field leaves it whole",
         RecordWithSizeAt(114, "smaller;more fields") + "\n",
         std::string("(") + longSector.substr(2) + ")\r\n[Nav]\r\n1.0 2.0 3.0 ice small <1>\r\n"},
        {"apostrophes, backquotes and backslashes are removed", "1;Kel'Tar;`Gate\\ West`;1000;0;0;ice;chip\n",
         "(KelTar)\r\n[Gate West]\r\n1.0 0.0 0.0 ice chip  <1>\r\n"},
        {"the cut comes before the removal", "1;A" + std::string(108, '\'') + ";N;0;0;0;ice;small\n",
         "(A)\r\n[N]\r\n0.0 0.0 0.0 --- --- <1>\r\n"},
        {"an empty line ends the records", "1;A;N;1000;0;0;ice;chip\n\n2;B;N;2000;0;0;ice;chip\n",
         "(A)\r\n[N]\r\n1.0 0.0 0.0 ice chip  <1>\r\n"},
        {"a line of removed characters only ends the records",
         "1;A;N;1000;0;0;ice;chip\n'`\\\n2;B;N;0;0;0;ice;x\n", "(A)\r\n[N]\r\n1.0 0.0 0.0 ice chip  <1>\r\n"},
        {"a CR before the LF stays part of the last field",
         "1;A;N;1000;0;0;ice;small\r\n2;A;N;2000;0;0;ice;small;\r\n",
         "(A)\r\n[N]\r\n1.0 0.0 0.0 ice --- <1>\r\n2.0 0.0 0.0 ice small <2>\r\n"},
        {"a last character alone is not a record", "1;A;N;1000;0;0;ice;chip\nZ",
         "(A)\r\n[N]\r\n1.0 0.0 0.0 ice chip  <1>\r\n"},
        {"runs of spaces collapse; sector and point are trimmed",
         "1; Alpha   Core ; Nav  9 ;1000;0;0;ice;chip\n",
         "(Alpha Core)\r\n[Nav 9]\r\n1.0 0.0 0.0 ice chip  <1>\r\n"},
        {"sorted case-blind; sections compared as they are written",
         "1;beta;Gate;1000;0;0;ice;chip\n2;Alpha;Nav 2;1000;0;0;ice;chip\n3;alpha;Nav 1;2000;0;0;ice;chip\n"
         "4;Alpha;Nav 1;1000;0;0;ice;chip\n5;Beta;Gate;3000;0;0;ice;chip\n",
         "(Alpha)\r\n[Nav 1]\r\n1.0 0.0 0.0 ice chip  <1>\r\n(alpha)\r\n2.0 0.0 0.0 ice chip  <2>\r\n"
         "(Alpha)\r\n[Nav 2]\r\n1.0 0.0 0.0 ice chip  <1>\r\n(beta)\r\n[Gate]\r\n1.0 0.0 0.0 ice chip  "
         "<1>\r\n"
         "(Beta)\r\n3.0 0.0 0.0 ice chip  <2>\r\n"},
        {"the same point in the next sector continues its section",
         "1;Beta;Gate;2000;0;0;ice;chip\n2;Alpha;Gate;1000;0;0;ice;chip\n3;Alpha;Dock;5000;0;0;ice;chip\n",
         "(Alpha)\r\n[Dock]\r\n5.0 0.0 0.0 ice chip  <1>\r\n[Gate]\r\n1.0 0.0 0.0 ice chip  <1>\r\n(Beta)\r\n"
         "2.0 0.0 0.0 ice chip  <2>\r\n"},
        {"fields past the eighth are ignored, missing ones are empty",
         "1;A;N;1000;0;0;ice;chip;x;y\n2;B;M;0;0;0\n",
         "(A)\r\n[N]\r\n1.0 0.0 0.0 ice chip  <1>\r\n(B)\r\n[M]\r\n0.0 0.0 0.0 --- --- <1>\r\n"},
        {"no records", "", ""},
    };
    // Each case must convert without error, produce exactly the expected dat bytes with CR LF line
    // ends, and keep the header's date even when there are no records.
    for (const Case& c : cases) {
        const auto got = ConvertRoidDatabase(kHeader + c.records);
        EXPECT_TRUE(got.ok) << c.rule << ": " << got.error;
        EXPECT_EQ(got.datFile, c.dat) << c.rule;
        EXPECT_EQ(got.selDate, "08-17-02") << c.rule;
    }
}

TEST(RoidConversion, CountsTheItemLines) {
    // Three item lines across two sectors and two points: records counts items, not the section
    // lines written around them.
    const auto got =
        ConvertRoidDatabase(kHeader + "1;A;N;0;0;0;ice;chip\n2;A;M;0;0;0;ice;chip\n3;B;M;0;0;0;ice;chip\n");
    EXPECT_EQ(got.records, 3u);
}

TEST(RoidConversion, APositionThatIsNotAWholeNumberStopsItWithNothingToWrite) {
    // Each bad value goes in the second position of record 2; leading spaces and a plus sign pass
    // elsewhere, but a trailing space, a CR, hex, an exponent, a decimal point or a lone sign must
    // not.
    for (const char* bad : {"12.5", "", "1e3", "abc", "12 ", "--5", "+", "0x10", "1\r"}) {
        const std::string raw =
            kHeader + "1;A;N;1000;0;0;ice;chip\n2;A;N;0;" + bad + ";0;ice;chip\n3;A;N;0;0;0;ice;chip\n";
        const auto got = ConvertRoidDatabase(raw);
        EXPECT_FALSE(got.ok) << "'" << bad << "'";
        // One bad record fails the whole conversion: record 1 was valid, yet no partial dat text
        // comes back, and the error quotes the text and gives the 1-based record number.
        EXPECT_TRUE(got.datFile.empty()) << bad;
        EXPECT_EQ(got.error, std::string("'") + bad + "' is not a valid integer value (record 2)");
    }
}

TEST(RoidConversion, TheDateIsTheHeadersSecondField) {
    const struct {
        const char* header;
        const char* date;
    } cases[] = {
        {"Updated: 08-17-02 12:00", "08-17-02"},
        {"Updated:08-17-02", "08-17-02"},
        {"Updated;   09-01-03 rest:x", "09-01-03"},
        {"Updated::08-17-02", ""},
        {"no date here", ""},
        {"", ""},
    };
    // The same header must give the same date from RawDatabaseDate and inside a full conversion;
    // where the second field is missing or empty, the date is the empty string.
    for (const auto& c : cases) {
        EXPECT_EQ(vp::RawDatabaseDate(c.header), c.date) << c.header;
        EXPECT_EQ(ConvertRoidDatabase(std::string(c.header) + "\n1;A;N;0;0;0;ice;chip\n").selDate, c.date);
    }
    // A raw text of one line is all header.
    const auto only = ConvertRoidDatabase("Updated: 08-17-02 12:00");
    EXPECT_TRUE(only.ok);
    EXPECT_EQ(only.selDate, "08-17-02");
    EXPECT_EQ(only.datFile, "");
}

// A server that ends its lines with CR LF: the date has no CR, a blank line (a CR alone) still
// ends the records instead of failing as a record, and the records convert as with LF.
TEST(RoidConversion, CrLfLineEndsConvertAsLfOnes) {
    // Each record ends with ";" after its size, so under CR LF the CR falls into an ignored ninth
    // field and the sizes stay whole, unlike a record whose size is its last field.
    const std::string records = "1;Alpha;Nav 1;1000;0;0;ice;chip;\n2;Beta;Gate;2000;0;0;ice;small;\n";
    // After the blank line comes a record whose first position is "x": read as a record it would
    // fail the conversion, so ok proves the blank line (a lone CR in the CR LF text) ended the
    // records.
    const auto lf = ConvertRoidDatabase("Updated: 08-17-02\n" + records + "\n3;C;N;x;0;0;ice;chip;\n");
    std::string crlfRecords;
    for (char c : records)
        crlfRecords += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto crlf =
        ConvertRoidDatabase("Updated: 08-17-02\r\n" + crlfRecords + "\r\n3;C;N;x;0;0;ice;chip;\r\n");
    ASSERT_TRUE(lf.ok) << lf.error;
    ASSERT_TRUE(crlf.ok) << crlf.error;
    EXPECT_EQ(crlf.selDate, "08-17-02");
    EXPECT_EQ(crlf.datFile, lf.datFile);
    // Two records; the one after the blank line is never counted.
    EXPECT_EQ(crlf.records, 2u);
}

} // namespace
