// SPDX-License-Identifier: GPL-3.0-or-later
// qv-doc: the guide is found next to the program or in the current folder, read
// into screen lines, and paged by its keys on the simulated machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/console/scratch_folder.h"
#include "utilities/qvdoc/document.h"
#include "utilities/qvdoc/document_viewer.h"

namespace tarvelin {
namespace {

// Checks the guide viewer in three stages: text split into screen lines, the search for the
// guide's file, and paging on the simulated machine. The line and folder tests look at returned
// values, while the viewer tests queue their keys first, run ViewDocument to its end and then read
// what is left on the screen. A key list must therefore finish with a key that leaves the viewer.
const KeyEvent kQ = Key('q', kScanQ), kCapitalQ = Key('Q', kScanQ, 0, kShiftLeft), kX = Key('x', kScanX);

TEST(DocumentLines, HeadingsLineEndsTabsAndWrapping) {
    // The text is 93 characters long: 70, a blank, 20, a blank and one more. The first blank is
    // the last one within 78 columns, so the pieces are 70 and 22 long.
    std::string longLine = std::string(70, 'a') + " " + std::string(20, 'b') + " c";
    std::vector<DocumentLine> lines =
        DocumentLines("# TITLE\r\nplain\r\n\r\n\tx\n" + longLine + "\n" + std::string(90, 'd'));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].text, "TITLE");
    EXPECT_TRUE(lines[0].heading);
    EXPECT_EQ(lines[1].text, "plain");
    EXPECT_FALSE(lines[1].heading);
    EXPECT_EQ(lines[2].text, "");
    EXPECT_EQ(lines[3].text, "        x");
    EXPECT_EQ(lines[4].text, std::string(70, 'a'));  // wrapped at the last blank that fits
    EXPECT_EQ(lines[5].text, std::string(20, 'b') + " c");
    EXPECT_EQ(lines[6].text, std::string(78, 'd'));  // no blank: cut at the width
    EXPECT_EQ(lines[7].text, std::string(12, 'd'));
}

class DocumentFolders : public ScratchFolderConsole {};

TEST_F(DocumentFolders, TheGuideNextToTheProgramComesFirstThenTheCurrentFolder) {
    // The two copies differ in the case of their names as well as in their text, so the search
    // must match either spelling, and the text shows which copy was read.
    Put("program/QV-DOC.TXT", "beside");
    Put("qv-doc.txt", "here");
    EXPECT_EQ(LoadDocument(FindDocument("program"))[0].text, "beside");
    EXPECT_EQ(LoadDocument(FindDocument("elsewhere"))[0].text, "here");
    // The copy in program is still there, but the search was told to look in elsewhere, so it must
    // not turn up.
    std::filesystem::remove("qv-doc.txt");
    EXPECT_EQ(FindDocument("elsewhere"), "");
    EXPECT_NE(LoadDocument("")[0].text.find("qv-doc.txt"), std::string::npos);  // says what is missing
}

class DocumentViewerTest : public SimulatedConsole {
protected:
    static std::vector<DocumentLine> Numbered(int count) {
        std::vector<DocumentLine> lines = {{"HEADING", true}};
        for (int i = 2; i <= count; ++i) lines.push_back({"line " + std::to_string(i), false});
        return lines;
    }
    std::string TextRow(int row) const {
        std::string text = RowText(row);
        // On a blank row find_last_not_of gives npos, and adding one wraps it to 0, so the result
        // is empty.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

struct PagingCase {
    std::vector<KeyEvent> keys;
    const char* firstRow;  // row 2
    const char* position;  // the end of the title bar
};

// GoogleTest finds this by its name and argument types and uses it to describe a case. No blank is
// needed after "to", as firstRow begins with the viewer's left margin.
void PrintTo(const PagingCase& c, std::ostream* out) { *out << c.keys.size() << " keys to" << c.firstRow; }

class DocumentPaging : public DocumentViewerTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(DocumentPaging, KeysMoveThroughTheGuideWithinItsEnds) {
    Press(GetParam().keys);
    ViewDocument(Numbered(60));
    EXPECT_EQ(TextRow(2), GetParam().firstRow);
    std::string title = TextRow(1);
    EXPECT_EQ(title.substr(title.size() - std::string(GetParam().position).size()), GetParam().position);
}

// Rows 2 to 24 show 23 lines, so the last top line of 60 is 60 - 23 + 1 = 38. Three pages down
// would go 1, 24, 47, 70 but are held at 38, and one page up from there gives 15.
INSTANTIATE_TEST_SUITE_P(
    Keys, DocumentPaging,
    ::testing::Values(PagingCase{{kEscKey}, " HEADING", "Lines 1-23 of 60"},
                      PagingCase{{kDownKey, kDownKey, kQ}, " line 3", "Lines 3-25 of 60"},
                      PagingCase{{kUpKey, kCapitalQ}, " HEADING", "Lines 1-23 of 60"},
                      PagingCase{{kPgDnKey, kEscKey}, " line 24", "Lines 24-46 of 60"},
                      PagingCase{{kPgDnKey, kPgDnKey, kPgDnKey, kEscKey}, " line 38", "Lines 38-60 of 60"},
                      PagingCase{{kEndKey, kDownKey, kEscKey}, " line 38", "Lines 38-60 of 60"},
                      PagingCase{{kEndKey, kPgUpKey, kEscKey}, " line 15", "Lines 15-37 of 60"},
                      PagingCase{{kEndKey, kHomeKey, kEscKey}, " HEADING", "Lines 1-23 of 60"},
                      PagingCase{{kX, kDownKey, kEscKey}, " line 2", "Lines 2-24 of 60"}));

TEST_F(DocumentViewerTest, DrawsTitleTextAndKeyBarAndBlanksBelowAShortGuide) {
    // With 3 lines for 23 rows, End has nowhere to go and the heading must stay on row 2.
    Press({kEndKey, kEscKey});
    ViewDocument(Numbered(3));
    EXPECT_EQ(TextRow(1).substr(0, 28), " Tarvelin - The User's Guide");
    EXPECT_EQ(CellAt(1, 1).attribute, 0x30);  // black on cyan
    EXPECT_EQ(TextRow(2), " HEADING");
    EXPECT_EQ(CellAt(2, 2).attribute, 0x1E);  // a heading in yellow on blue
    EXPECT_EQ(CellAt(3, 2).attribute, 0x17);
    EXPECT_EQ(TextRow(4), " line 3");
    EXPECT_EQ(TextRow(5), "");
    EXPECT_EQ(CellAt(24, 80).attribute, 0x17);
    EXPECT_NE(TextRow(25).find("PgUp PgDn"), std::string::npos);
    EXPECT_NE(TextRow(25).find("Esc Q"), std::string::npos);
}

}  // namespace
}  // namespace tarvelin
