// SPDX-License-Identifier: GPL-3.0-or-later
// The whole drill program on the simulated machine, from its introduction to
// the first question: how the start prompt's key begins the drill, and F1
// during a question when the program file cannot be started anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "mainflow/main_loop.h"
#include "tests/wordbank/program_folder.h"
#include "wordbank/builder.h"

namespace tarvelin {
namespace {

const KeyEvent kEnter = Key(13, 28);
const KeyEvent kSpace = Key(' ', 57);
const KeyEvent kDown = Key(0, 80, kKeyExtended);
const KeyEvent kF1 = Key(0, 59);
const KeyEvent kF7 = Key(0, 65);
const KeyEvent kPicture = Key(0, 88);  // F12: the test's own trap key
constexpr int kPictureSlot = 25;

struct Picture {
    std::vector<std::string> rows;
    std::vector<std::vector<uint8_t>> attributes;
    std::string Row(int row) const { return rows[static_cast<size_t>(row - 1)]; }
    int Attribute(int row, int column) const {
        return attributes[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
    }
};

class DrillProgramRun : public ProgramFolder {
protected:
    DrillProgramRun() {
        std::filesystem::create_directory("scores");
        WriteFile("lexbld10.exe", "");
        WriteFile("tarvelin.exe", "");
        for (const BuilderDesign& design : {Lexbld9Design(), Lexbld10Design()}) {
            AttachMachine(*machine.link);
            try {
                RunBuilder(design);
            } catch (const ProgramStartedInPlace&) {
            }
        }
        bankText = FileText(folder / "scores/WrdBnk4.bin");
        bankIndex = FileText(folder / "scores/WrdFnd4.bin");
    }

    // The program folder as the builders leave it for the drill program, whose
    // end takes the bank away. (The prepared screens of the screen utility
    // cannot be run on a simulated machine; the rig's scenarios show them.)
    void PrepareFolder() {
        std::filesystem::current_path(folder);
        std::filesystem::remove_all(folder / "scores");
        std::filesystem::remove(folder / "tarvelin.exe");
        WriteFile(folder / "scores/WrdBnk4.bin", bankText);
        WriteFile(folder / "scores/WrdFnd4.bin", bankIndex);
        pictures.clear();
        at = 0;
        machine.block->speaker.queued = 0;
    }

    // Each key `gap` seconds after the one before: every screen has drawn and
    // flushed the keyboard before its key comes.
    void Type(const std::vector<KeyEvent>& keys, double gap = 4) {
        if (at == 0) at = machine.link->NowMicros();
        for (const KeyEvent& key : keys) {
            at += static_cast<int64_t>(gap * 1e6);
            machine.link->Script({{at, key}});
        }
    }
    void TypeText(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) Type({Key(text[i], 30)}, i == 0 ? 4 : 0.3);
    }

    // The introduction, a new user ANN, one word at 20 words a minute with
    // ten choices, no reading measurement, the announcement.
    void TypeUpToTheStartPrompt() {
        Type({kEnter}, 10);  // once the introduction has been drawn
        TypeText("ANN");
        Type({kEnter, kSpace});
        Type({kDown, kDown, kDown, kDown, kEnter});
        Type({kDown, kDown, kDown, kDown, kDown, kEnter});
        Type({kEnter, kEnter});
        Type({kEnter});  // skip the reading measurement
        Type({kEnter});  // the announcement
    }

    // Runs the program (started by the second builder) until it ends or waits
    // for a key the script does not hold; returns the name of a program it
    // started in its place, if any.
    std::string RunProgram() {
        AttachMachine(*machine.link);
        DefineTrapKey(kPictureSlot, 0, 88);
        OnKeyTrap(kPictureSlot, [this] {
            pictures.push_back(TakePicture());
            if (onPicture) onPicture();
        });
        SetKeyTrap(kPictureSlot, TrapState::On);
        try {
            RunDrillProgram();
        } catch (const ProgramStartedInPlace& started) {
            return std::filesystem::path(started.path).filename().string();
        } catch (const ProgramEnded&) {
        } catch (const SimulationStalled&) {
            stalled = true;
            stallScreen = Dump(TakePicture());
        }
        return "";
    }

    Picture TakePicture() const {
        Picture picture;
        for (int row = 1; row <= 25; ++row) {
            picture.rows.push_back(RowText(row));
            picture.attributes.emplace_back();
            for (int column = 1; column <= 80; ++column)
                picture.attributes.back().push_back(CellAt(row, column).attribute);
        }
        return picture;
    }

    std::string Dump(const Picture& picture) const {
        std::string dump;
        for (const std::string& row : picture.rows) dump += "|" + row + "\n";
        return dump;
    }

    static bool Contains(const std::vector<float>& tones, const std::vector<float>& run) {
        return std::search(tones.begin(), tones.end(), run.begin(), run.end()) != tones.end();
    }

    std::string bankText, bankIndex;
    int64_t at = 0;
    std::vector<Picture> pictures;
    std::function<void()> onPicture;
    bool stalled = false;
    std::string stallScreen;  // where it waited
};

TEST_F(DrillProgramRun, TheStartPromptsKeyDecidesHowTheDrillBegins) {
    struct Case {
        const char* name;
        KeyEvent key;
        bool prepared;  // the begin signal, the frame and no remarks
    };
    const Case cases[] = {
        {"c", Key('c', 46), true},
        {"C", Key('C', 46, 0, kShiftLeft), true},
        {"Enter", kEnter, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareFolder();
        TypeUpToTheStartPrompt();
        Type({c.key}, 6);  // after the banner's run
        Type({kPicture, kF7}, 3);
        EXPECT_EQ(RunProgram(), "");
        EXPECT_FALSE(stalled) << stallScreen;
        ASSERT_EQ(pictures.size(), 1u);
        const Picture& question = pictures[0];
        ASSERT_NE(question.Row(6).find("No."), std::string::npos) << Dump(question);

        const std::vector<float> beginSignal = {3320, 1880, 2440};
        EXPECT_EQ(Contains(TonesPlayed(), beginSignal), c.prepared);
        // The frame: light-blue blocks over rows 1 and 2 and row 25.
        EXPECT_EQ(question.Row(1) == std::string(80, '\xDB'), c.prepared) << Dump(question);
        EXPECT_EQ(question.Row(25) == std::string(80, '\xDB'), c.prepared) << Dump(question);
        if (c.prepared) {
            EXPECT_EQ(question.Attribute(1, 40) & 0x0F, 9);
            EXPECT_EQ(question.Attribute(25, 40) & 0x0F, 9);
        } else {
            EXPECT_EQ(question.Row(25).substr(0, 20), "Hit <Line Number> Or");
        }
        // Without the remarks the question has no instruction line.
        const bool remarks = question.Row(10).find("For each WORD above") != std::string::npos;
        EXPECT_EQ(remarks, !c.prepared) << question.Row(10);
        EXPECT_EQ(question.Row(11) == std::string(80, '\xDF'), !c.prepared);
        EXPECT_EQ(question.Row(24), std::string(80, '\xC1'));
    }
}

// F1 during a question, with no program file to start: the same user sets up a
// new drill, whose first question comes as any other; F1 on its set-up then
// tries the program file again, from the program folder.
TEST_F(DrillProgramRun, ARestartThatFailsGoesOnAsANewDrill) {
    PrepareFolder();
    TypeUpToTheStartPrompt();
    Type({kEnter}, 6);
    Type({kPicture, kF1}, 3);                // the program anew: no file
    Type({kPicture, kSpace});                // the set-up's first screen
    Type({kEnter, kEnter, kEnter, kEnter});  // the last values chosen
    Type({kEnter, kEnter});                  // no reading measurement, the announcement
    Type({kEnter}, 6);                       // the start prompt
    Type({kPicture, kF1}, 3);
    Type({kPicture, kF1});  // the program file is there by now
    onPicture = [this] {
        if (pictures.size() == 4) WriteFile(folder / "tarvelin.exe", "");
    };
    EXPECT_EQ(RunProgram(), "tarvelin.exe");
    EXPECT_FALSE(stalled) << stallScreen;
    ASSERT_EQ(pictures.size(), 4u);
    for (size_t question : {0u, 2u}) {
        const Picture& shown = pictures[question];
        EXPECT_NE(shown.Row(6).find("No.  1  "), std::string::npos) << Dump(shown);
        EXPECT_NE(shown.Row(1).find("ANN"), std::string::npos) << Dump(shown);
        EXPECT_NE(shown.Row(1).find("1 Words With Ten Choices Each"), std::string::npos) << Dump(shown);
        // The bank read afresh after the files were closed: a headword and ten meanings.
        EXPECT_NE(shown.Row(6).substr(shown.Row(6).find("No.  1  ") + 8, 1), " ") << Dump(shown);
        EXPECT_NE(shown.Row(21).find_first_not_of(' ', 4), std::string::npos) << Dump(shown);
    }
    for (size_t setUp : {1u, 3u}) {
        EXPECT_NE(pictures[setUp].Row(20).find("Press Any <Key> To Continue"), std::string::npos)
            << Dump(pictures[setUp]);
    }
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder));
}

}  // namespace
}  // namespace tarvelin
