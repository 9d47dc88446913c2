// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/terminal_capabilities.h"

#include <langinfo.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <string_view>

#include <term.h>  // last: it defines macros named like ordinary words

namespace tarvelin {
namespace {

// Works out what the terminal can do from its terminfo entry, environment variables and the
// locale. The small decision functions take their inputs as arguments, and
// LoadTerminalCapabilities gathers those inputs and fills one record from the answers. Order
// matters there: terminfo is loaded before any capability is asked for, and the encoding is chosen
// last because it may add to the enter and leave sequences.
bool HasFlag(const char* name) { return tigetflag(name) > 0; }

// tigetstr returns null for an absent capability and -1 cast to a pointer for a name that is not a
// string capability; neither may be read as text.
bool HasString(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

std::string StringCapability(const char* name, const char* fallback) {
    return HasString(name) ? tigetstr(name) : fallback;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// Emulators known to take DECSCUSR even where their terminfo entry omits Ss.
bool KnownToShapeCursor(std::string_view term) {
    // Compared as prefixes, so "xterm-256color" matches "xterm".
    constexpr std::array<std::string_view, 11> kKnown = {"xterm", "tmux",      "screen", "rxvt-unicode", "vte", "gnome",
                                                         "kitty", "alacritty", "foot",   "wezterm",      "st-"};
    for (std::string_view prefix : kKnown) {
        if (StartsWith(term, prefix)) return true;
    }
    return false;
}

}  // namespace

// COLORTERM or the RGB flag outranks the colour count. Without them 256 colours or more give
// TwoFiftySix, and anything less, such as 88 or the negative number tigetnum returns for a missing
// entry, gives Sixteen.
ColourDepth ColourDepthOf(std::string_view colourTerm, bool rgbFlag, int colours) {
    if (colourTerm == "truecolor" || colourTerm == "24bit" || rgbFlag) return ColourDepth::TrueColour;
    return colours >= 256 ? ColourDepth::TwoFiftySix : ColourDepth::Sixteen;
}

void ChooseEncoding(std::string_view codeset, TerminalCapabilities& caps) {
    if (codeset == "UTF-8" || codeset == "utf8") return;
    if (StartsWith(caps.name, "linux")) {
        // Eight-bit mode, the straight-to-font map, and codes below 32 shown as
        // glyphs (all but the few it always obeys); put back when leaving.
        caps.encoding = TextEncoding::Cp437;
        // Appended, not assigned, so the sequences that switch screens must already be in place.
        caps.enterScreen += "\x1b%@\x1b[11m";
        caps.leaveScreen += "\x1b[10m";
        return;
    }
    caps.encodingWarning = "tarvelin: the locale's character set is " + std::string(codeset) +
                           ", not UTF-8: if lines and boxes showed as odd letters, run it with a UTF-8 locale"
                           " (LANG=C.UTF-8, say)";
}

// With both variables set, one multiplexer runs inside the other or has left its variable behind,
// and the terminal name decides: TERM=screen counts as GNU screen, TERM=tmux-256color does not.
bool InsideGnuScreen(std::string_view term, const char* sty, const char* tmux) {
    return IsSet(sty) && (!IsSet(tmux) || StartsWith(term, "screen"));
}

// tmux is tested first because a shell inside it can still inherit XTERM_VERSION from the xterm
// around it.
TerminalHost TerminalHostOf(std::string_view term, const char* tmux, const char* sty, const char* xtermVersion) {
    if (IsSet(tmux) && !InsideGnuScreen(term, sty, tmux)) return TerminalHost::Tmux;
    if (IsSet(xtermVersion)) return TerminalHost::Xterm;
    return TerminalHost::Window;
}

// The name is checked too, since TERM usually follows a remote login while TMUX and STY usually do
// not.
bool InsideMultiplexer(std::string_view term, const char* tmux, const char* sty) {
    return IsSet(tmux) || IsSet(sty) || StartsWith(term, "tmux") || StartsWith(term, "screen");
}

// Without a terminfo entry an alternate screen is assumed; with one, smcup must be present. GNU
// screen rules it out in both cases.
bool HasAlternateScreen(bool terminfo, bool smcup, bool gnuScreen) { return !gnuScreen && (!terminfo || smcup); }

TerminalCapabilities LoadTerminalCapabilities() {
    TerminalCapabilities caps;
    const char* term = std::getenv("TERM");
    caps.name = term != nullptr ? term : "";
    int error = 0;
    // A description loaded before gives way to the new one, not left behind.
    TERMINAL* previous = cur_term;
    // Passing an error pointer makes setupterm return on failure; with a null one it would print a
    // message and exit the program.
    caps.terminfo = !caps.name.empty() && setupterm(caps.name.c_str(), STDOUT_FILENO, &error) == 0;
    // Freed only if cur_term moved on, so a description still in use is never deleted.
    if (previous != nullptr && previous != cur_term) del_curterm(previous);

    const char* colourTerm = std::getenv("COLORTERM");
    const std::string_view colour = colourTerm != nullptr ? colourTerm : "";
    const bool linuxConsole = StartsWith(caps.name, "linux");
    // Terminfo queries are made only after a successful load; otherwise 8 colours are assumed,
    // which gives Sixteen unless COLORTERM says more.
    caps.depth = ColourDepthOf(colour, caps.terminfo && (HasFlag("RGB") || HasFlag("Tc")),
                               caps.terminfo ? tigetnum("colors") : 8);
    caps.quadrants = !linuxConsole;
    const char* tmux = std::getenv("TMUX");
    const char* sty = std::getenv("STY");
    caps.host = TerminalHostOf(caps.name, tmux, sty, std::getenv("XTERM_VERSION"));
    caps.multiplexer = InsideMultiplexer(caps.name, tmux, sty);
    caps.gnuScreen = InsideGnuScreen(caps.name, sty, tmux);

    if (linuxConsole) {
        caps.shapes = CursorShapeControl::LinuxConsole;
    } else if ((caps.terminfo && HasString("Ss")) || KnownToShapeCursor(caps.name)) {
        caps.shapes = CursorShapeControl::Decscusr;
    }

    caps.alternateScreen = HasAlternateScreen(caps.terminfo, caps.terminfo && HasString("smcup"), caps.gnuScreen);
    if (caps.terminfo) {
        caps.enterScreen = StringCapability("smcup", "\x1b[?1049h");
        caps.leaveScreen = StringCapability("rmcup", "\x1b[?1049l");
        caps.enterKeypad = StringCapability("smkx", "");
        caps.leaveKeypad = StringCapability("rmkx", "");
    } else {
        caps.enterScreen = "\x1b[?1049h";
        caps.leaveScreen = "\x1b[?1049l";
    }
    // Until this call the program runs in the "C" locale, and nl_langinfo would report that
    // locale's character set instead of the user's.
    std::setlocale(LC_CTYPE, "");
    ChooseEncoding(nl_langinfo(CODESET), caps);
    return caps;
}

}  // namespace tarvelin
