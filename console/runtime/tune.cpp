// SPDX-License-Identifier: GPL-3.0-or-later
// The PC music macro notation: notes, octaves, lengths, dots, pauses, tempo and
// the music modes.
#include "console/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace tarvelin {
namespace {

// Turns a music string into timed notes. ParseTune takes one command letter at a time from a
// Reader, which has already dropped blanks and raised letters to capitals, then reads that
// command's arguments from the same position. Notes and pauses go into the result; the other
// commands change the caller's SoundState, which shapes the notes after them and carries over to
// the next call. A bad command ends the parse with no notes, but settings changed before it stay
// changed.
constexpr int kOctaves = 7;
constexpr int kLongestNumber = 99999;  // anything longer is out of every range anyway

// Semitone of each letter within its octave, A to G.
constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};

// Sharps and flats must name a black key, as on the PC.
bool HasSharp(char letter) { return letter != 'E' && letter != 'B'; }
bool HasFlat(char letter) { return letter != 'C' && letter != 'F'; }

class Reader {
public:
    // Blanks are ignored everywhere, so they go first.
    explicit Reader(std::string_view text) {
        for (char c : text) {
            if (c != ' ') text_ += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    bool AtEnd() const { return at_ >= text_.size(); }
    // Does not check for the end, so the caller asks AtEnd first.
    char Next() { return text_[at_++]; }
    bool Take(char c) {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    std::optional<int> Number() {
        if (AtEnd() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return std::nullopt;
        int value = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            // Capping at every digit keeps the product below 1,000,000, so a long run of digits
            // cannot overflow, yet all of it is consumed.
            value = std::min(kLongestNumber, value * 10 + (text_[at_++] - '0'));
        }
        return value;
    }
    // A missing number and one out of range both give nullopt; in the second case the digits are
    // already consumed.
    std::optional<int> NumberIn(int low, int high) {
        std::optional<int> n = Number();
        if (!n || *n < low || *n > high) return std::nullopt;
        return n;
    }
    int Dots() {
        int dots = 0;
        while (Take('.')) ++dots;
        return dots;
    }

private:
    std::string text_;
    size_t at_ = 0;
};

double SoundingShare(Articulation articulation) {
    switch (articulation) {
        case Articulation::Legato: return 1.0;
        case Articulation::Staccato: return 0.75;
        case Articulation::Normal: break;
    }
    return 0.875;
}

// A note of value 1/`value` (4 = a quarter) with `dots` dots: a quarter lasts
// 60/tempo seconds, and each dot adds half of what the previous one added.
int64_t LengthMicros(const SoundState& s, int value, int dots) {
    // At tempo 120 a quarter is 240 / (120 * 4) = 0.5 seconds; one dot multiplies it by 2 - 1/2,
    // giving 750000 microseconds. Tempo and value must not be zero.
    double seconds = 240.0 / (static_cast<double>(s.tempo) * value) * (2.0 - std::ldexp(1.0, -dots));
    return std::llround(seconds * 1e6);
}

TuneNote Sounding(const SoundState& s, int index, int value, int dots) {
    int64_t length = LengthMicros(s, value, dots);
    return {NoteFrequency(index), std::llround(static_cast<double>(length) * SoundingShare(s.articulation)), length,
            s.background};
}

TuneNote Pause(const SoundState& s, int value, int dots) {
    int64_t length = LengthMicros(s, value, dots);
    // Frequency 0 marks silence, and articulation does not shorten it.
    return {0, length, length, s.background};
}

}  // namespace

// Twelve steps double the frequency: index 33 is 440 Hz, index 45 is 880.
double NoteFrequency(int index) { return 440.0 * std::exp2((index - 33) / 12.0); }

// Empty text gives an empty list, not nullopt.
std::optional<std::vector<TuneNote>> ParseTune(std::string_view text, SoundState& s) {
    Reader in(text);
    std::vector<TuneNote> notes;
    while (!in.AtEnd()) {
        char c = in.Next();
        if (c >= 'A' && c <= 'G') {
            // Octave 2 with A gives 2 * 12 + 9 = 33, which NoteFrequency turns into 440 Hz.
            int index = s.octave * 12 + kLetterSemitone[c - 'A'];
            if (in.Take('#') || in.Take('+')) {
                if (!HasSharp(c)) return std::nullopt;
                ++index;
            } else if (in.Take('-')) {
                if (!HasFlat(c)) return std::nullopt;
                --index;
            }
            int value = s.length;
            // Not NumberIn, because here a missing number is allowed and means the current length,
            // while one out of range fails.
            if (std::optional<int> n = in.Number()) {
                if (*n < 1 || *n > 64) return std::nullopt;
                value = *n;
            }
            notes.push_back(Sounding(s, index, value, in.Dots()));
        } else if (c == 'N') {
            std::optional<int> n = in.NumberIn(0, kOctaves * 12);
            if (!n) return std::nullopt;
            int dots = in.Dots();
            // N counts from 1 and 0 is a pause, so N34 is index 33, the same note as A in octave
            // 2.
            notes.push_back(*n == 0 ? Pause(s, s.length, dots) : Sounding(s, *n - 1, s.length, dots));
        } else if (c == 'P') {
            std::optional<int> n = in.NumberIn(1, 64);
            if (!n) return std::nullopt;
            notes.push_back(Pause(s, *n, in.Dots()));
        } else if (c == 'O') {
            std::optional<int> n = in.NumberIn(0, kOctaves - 1);
            if (!n) return std::nullopt;
            s.octave = *n;
        } else if (c == '<') {
            // At the lowest octave this stays put instead of failing, unlike an O out of range.
            s.octave = std::max(0, s.octave - 1);
        } else if (c == '>') {
            s.octave = std::min(kOctaves - 1, s.octave + 1);
        } else if (c == 'L') {
            std::optional<int> n = in.NumberIn(1, 64);
            if (!n) return std::nullopt;
            s.length = *n;
        } else if (c == 'T') {
            std::optional<int> n = in.NumberIn(32, 255);
            if (!n) return std::nullopt;
            s.tempo = *n;
        } else if (c == 'M' && !in.AtEnd()) {
            // An M at the very end falls to the last branch and fails, so Next has a character to
            // read here.
            switch (in.Next()) {
                case 'F': s.background = false; break;
                case 'B': s.background = true; break;
                case 'N': s.articulation = Articulation::Normal; break;
                case 'L': s.articulation = Articulation::Legato; break;
                case 'S': s.articulation = Articulation::Staccato; break;
                default: return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    return notes;
}

}  // namespace tarvelin
