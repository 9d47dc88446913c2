// SPDX-License-Identifier: GPL-3.0-or-later
// PlayTune: the music notation, its settings and its two modes, on a simulated machine.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/machine/machine_link.h"

namespace tarvelin {
namespace {

// Plays tunes on a simulated machine and compares what reached its speaker queue with hand-worked
// notes. Most tests go through Play, which attaches a fresh machine, runs the tunes in order,
// turns the queue into Note values and detaches again. An error handler records the error number
// and resumes, so a rejected tune does not keep the next one from playing. Time is the simulated
// machine's clock in microseconds, which lets the tests demand exact return times.
struct Note {
    uint32_t frequency;  // rounded to whole hertz
    int64_t soundMicros;
    int64_t lengthMicros;
    // Lets whole vectors of notes be compared at once, so a missing or extra note fails a case as
    // surely as a wrong length.
    bool operator==(const Note&) const = default;
};

// GoogleTest picks this up to print the notes when a comparison fails; without it the message
// would show raw bytes.
std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << "{" << n.frequency << " Hz, " << n.soundMicros << " of " << n.lengthMicros << " us}";
}

struct Played {
    std::vector<Note> notes;
    int64_t returnedAt = 0;  // machine time when the last PlayTune returned
    std::vector<int> errors;
};

// Plays the tunes one after another on a machine of their own, so that the
// settings they leave behind are those of these tunes alone.
Played Play(const std::vector<std::string>& tunes) {
    SimulatedMachine machine;
    AttachMachine(*machine.link);
    Played played;
    OnError([&](int number) {
        played.errors.push_back(number);
        return ResumeNext();
    });
    for (const std::string& tune : tunes) PlayTune(tune);
    // Read before the machine is detached, and apart from the speaker's end time: in background
    // mode the call can return long before the last note is over.
    played.returnedAt = machine.link->NowMicros();
    const auto& speaker = machine.block->speaker;
    uint32_t queued = speaker.queued.load();
    for (uint32_t i = 0; i < queued; ++i) {
        const ToneRecord& r = speaker.queue[i];
        // A record holds only its sounding time, so the full length is taken as the distance to
        // the next start, silence included. The last note has no successor and is measured to
        // endMicros instead.
        int64_t next = i + 1 < queued ? speaker.queue[i + 1].startMicros : speaker.endMicros;
        played.notes.push_back({static_cast<uint32_t>(std::lround(r.frequency)), r.lengthMicros, next - r.startMicros});
    }
    DetachMachine();
    return played;
}

struct TuneCase {
    const char* tune;
    std::vector<Note> notes;
};

// A quarter note at T120 lasts 500000 us and sounds for 7/8 of it, 437500. MS makes that 3/4 and
// ML the whole length. One dot gives 1.5 times the length and two give 1.75, so C.. lasts 875000
// and sounds 765625. Rests, written P or N0, appear as 32767 Hz for their full length, whatever
// the articulation. The octave stops at 0 and 6 when < or > would pass them.
TEST(Tune, NotesLengthsAndArticulation) {
    const TuneCase cases[] = {
        // Defaults: octave 4, quarter notes at 120 (half a second), 7/8 sounding.
        {"C", {{1047, 437500, 500000}}},
        {"c d e", {{1047, 437500, 500000}, {1175, 437500, 500000}, {1319, 437500, 500000}}},
        {"O2 A O3 C", {{440, 437500, 500000}, {523, 437500, 500000}}},
        {"A# B- O2 A-", {{1865, 437500, 500000}, {1865, 437500, 500000}, {415, 437500, 500000}}},
        {"N1 N84 N0", {{65, 437500, 500000}, {7902, 437500, 500000}, {32767, 500000, 500000}}},
        {"O4 < A > > A", {{880, 437500, 500000}, {3520, 437500, 500000}}},
        {"O0 < C O6 > B", {{65, 437500, 500000}, {7902, 437500, 500000}}},
        {"ML C MS C MN C", {{1047, 500000, 500000}, {1047, 375000, 500000}, {1047, 437500, 500000}}},
        {"C. C.. N1.", {{1047, 656250, 750000}, {1047, 765625, 875000}, {65, 656250, 750000}}},
        {"L16 C C4 C", {{1047, 109375, 125000}, {1047, 437500, 500000}, {1047, 109375, 125000}}},
        {"L1 C L64 C", {{1047, 1750000, 2000000}, {1047, 27344, 31250}}},
        {"T60 C T255 C", {{1047, 875000, 1000000}, {1047, 205882, 235294}}},
        {"P4 P8. P1", {{32767, 500000, 500000}, {32767, 375000, 375000}, {32767, 2000000, 2000000}}},
        // The drill's two tunes.
        {"MBT160O1L8CDEDCDL4ECC",
         {{131, 164063, 187500},
          {147, 164063, 187500},
          {165, 164063, 187500},
          {147, 164063, 187500},
          {131, 164063, 187500},
          {147, 164063, 187500},
          {165, 328125, 375000},
          {131, 328125, 375000},
          {131, 328125, 375000}}},
        {"< < L2 A > > > L4 c# < L2 B > L2 C#  < L2 A.",
         {{440, 875000, 1000000},
          {2217, 437500, 500000},
          {1976, 875000, 1000000},
          {2217, 875000, 1000000},
          {1760, 1312500, 1500000}}},
    };
    for (const TuneCase& c : cases) {
        Played played = Play({c.tune});
        EXPECT_TRUE(played.errors.empty()) << c.tune;
        EXPECT_EQ(played.notes, c.notes) << c.tune;
    }
}

// Reads the queue directly because Play rounds to whole hertz, which would hide a pitch that is
// off by a fraction. N1 is the C of octave 0, and C# lies a factor of 2^(1/12) above it.
TEST(Tune, LowNotesKeepTheirExactPitch) {
    SimulatedMachine machine;
    AttachMachine(*machine.link);
    PlayTune("N1 O0 C#");
    EXPECT_NEAR(machine.block->speaker.queue[0].frequency, 65.406, 0.001);
    EXPECT_NEAR(machine.block->speaker.queue[1].frequency, 69.296, 0.001);
    DetachMachine();
}

TEST(Tune, SettingsLastFromOneCallToTheNext) {
    // T240 makes a quarter note 250000 us, so L8 gives 125000, of which MS sounds 3/4, 93750.
    Played played = Play({"O2 L8 MS T240", "A"});
    EXPECT_EQ(played.notes, (std::vector<Note>{{440, 93750, 125000}}));
}

TEST(Tune, ForegroundReturnsWhenTheTuneHasBeenPlayed) {
    Played played = Play({"CDE"});
    EXPECT_EQ(played.returnedAt, 1500000);
}

// One note sounds while 32 wait, so 33 notes go in without delay. The 34th needs the second to
// begin, at 31250 us, and the 40th needs the eighth, at 7 * 31250.
TEST(Tune, BackgroundReturnsAtOnceAndHoldsAtMost32NotesAhead) {
    EXPECT_EQ(Play({"MB CDE"}).returnedAt, 0);
    // 40 notes of 1/64 at 120: the 34th and later each wait for a note to begin.
    Played played = Play({"MB L64 " + std::string(40, 'C')});
    EXPECT_EQ(played.notes.size(), 40u);
    EXPECT_EQ(played.returnedAt, 7 * 31250);
    // Foreground again after MF: the call waits for the background notes too.
    EXPECT_EQ(Play({"MB CDE", "MF C"}).returnedAt, 2000000);
}

TEST(Tune, BadNotationRaisesError5AndPlaysNothing) {
    const char* bad[] = {"H",  "O7", "O",  "L0", "L65", "L",   "T31", "T256", "N85", "MX",  "M",      "E#",
                         "B+", "C-", "F-", "P0", "P65", "C65", "C0",  "L4.",  "X",   "C;D", "O2 A O7"};
    for (const char* tune : bad) {
        // The plain C afterwards shows what the bad tune left behind. With "O2 A O7" the valid
        // start must not sound or change the octave, or the C would not come out alone at 1047 Hz.
        Played played = Play({tune, "C"});
        EXPECT_EQ(played.errors, std::vector<int>{5}) << tune;
        EXPECT_EQ(played.notes, (std::vector<Note>{{1047, 437500, 500000}}))
            << tune << ": nothing played, and the settings are untouched";
    }
}

}  // namespace
}  // namespace tarvelin
