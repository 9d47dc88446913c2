// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/presenter/terminal_queries.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <vector>

#include "terminal.h"

namespace tarvelin {
namespace {

constexpr int kFirstAnswerMillis = 250;
constexpr int kLastAnswerMillis = 500;  // once the terminal has started answering
constexpr int kKittyQueryId = 31;

int64_t MonotonicMillis() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::vector<int> Numbers(std::string_view text) {
    std::vector<int> numbers;
    while (!text.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        numbers.push_back(error == std::errc() ? value : -1);
        const size_t used = static_cast<size_t>(end - text.data());
        const size_t separator = text.find(';', used);
        if (separator == std::string_view::npos) break;
        text.remove_prefix(separator + 1);
    }
    return numbers;
}

// Capability names as XTGETTCAP spells them: in hexadecimal ("RGB", "colors").
constexpr std::string_view kRgbHex = "524742";
constexpr std::string_view kColoursHex = "636F6C6F7273";

// A number XTGETTCAP gives as the hexadecimal of its decimal digits; 0 if none.
int HexDigitsNumber(std::string_view hex) {
    int value = 0;
    for (size_t i = 0; i + 1 < hex.size() && value < 100000000; i += 2) {
        int byte = 0;
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
        if (error != std::errc() || end != hex.data() + i + 2 || byte < '0' || byte > '9') return 0;
        value = value * 10 + (byte - '0');
    }
    return value;
}

void TakeControlString(std::string_view body, bool apc, TerminalAnswers& answers) {
    if (apc) {
        // G i=31;OK, or G i=31;ENOTSUPPORTED:...
        const std::string expected = "Gi=" + std::to_string(kKittyQueryId) + ";OK";
        if (body == expected) answers.kittyGraphics = true;
        return;
    }
    // 1+rNAME[=value]: the capability exists.
    if (body.substr(0, 3) == "1+r") {
        const std::string_view capability = body.substr(3);
        if (capability.substr(0, kRgbHex.size()) == kRgbHex) answers.trueColour = true;
        // Terminals differ in the case of their hexadecimal digits.
        std::string name(capability.substr(0, kColoursHex.size() + 1));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == std::string(kColoursHex) + "=") answers.colours = HexDigitsNumber(capability.substr(name.size()));
    }
    if (body.substr(0, 8) == ">|XTerm(") answers.xterm = true;
    if (body.substr(0, 7) == ">|tmux ") answers.tmux = true;
}

void TakeCsi(std::string_view parameters, char final, TerminalAnswers& answers) {
    if (final == 'c' && !parameters.empty() && parameters[0] == '?') {
        const std::vector<int> attributes = Numbers(parameters.substr(1));
        for (size_t i = 1; i < attributes.size(); ++i) {
            if (attributes[i] == 4) answers.sixel = true;
        }
        answers.complete = true;
    } else if (final == 't') {
        const std::vector<int> numbers = Numbers(parameters);
        if (numbers.size() == 3 && numbers[1] > 0 && numbers[2] > 0) {
            if (numbers[0] == 6) {
                answers.cellHeight = numbers[1];
                answers.cellWidth = numbers[2];
            } else if (numbers[0] == 4) {
                answers.windowHeight = numbers[1];
                answers.windowWidth = numbers[2];
            }
        }
    }
}

}  // namespace

std::string TerminalQuestions(const TerminalCapabilities& caps) {
    std::string questions;
    if (!caps.multiplexer) {  // kitty graphics: a one-pixel image, only checked
        questions = "\x1b_Gi=" + std::to_string(kKittyQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
    }
    // GNU screen would hand these on as text: it knows no XTGETTCAP.
    if (!caps.gnuScreen) {
        questions += "\x1bP+q" + std::string(kRgbHex) + "\x1b\\";      // its terminfo's RGB (XTGETTCAP)
        questions += "\x1bP+q" + std::string(kColoursHex) + "\x1b\\";  // its colours, asked apart: xterm
                                                                       // stops at the first name it lacks
    }
    questions += "\x1b[16t";                   // the cell size in pixels
    questions += "\x1b[14t";                   // the text area in pixels
    const std::string last = "\x1b[>q\x1b[c";  // its name and version (XTVERSION), the primary device attributes
    return questions + (caps.gnuScreen ? "\x1bP" + last + "\x1b\\" : last);
}

std::string_view ReadTerminalAnswers(std::string_view bytes, TerminalAnswers& answers) {
    while (!bytes.empty()) {
        if (bytes[0] != '\x1b') {
            answers.typed += bytes[0];
            bytes.remove_prefix(1);
            continue;
        }
        if (bytes.size() < 2) return bytes;
        const char kind = bytes[1];
        if (kind == '_' || kind == 'P') {  // APC or DCS, up to ST
            const size_t end = bytes.find("\x1b\\", 2);
            if (end == std::string_view::npos) return bytes;
            TakeControlString(bytes.substr(2, end - 2), kind == '_', answers);
            bytes.remove_prefix(end + 2);
            continue;
        }
        if (kind == '[') {
            size_t i = 2;
            while (i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
            if (i == bytes.size()) return bytes;
            const char final = bytes[i];
            if (final == 'c' || final == 't') {
                TakeCsi(bytes.substr(2, i - 2), final, answers);
                bytes.remove_prefix(i + 1);
                continue;
            }
        }
        // A key's sequence: for the key decoder.
        answers.typed += bytes[0];
        bytes.remove_prefix(1);
    }
    return bytes;
}

TerminalAnswers QueryTerminal(const TerminalCapabilities& caps) {
    TerminalAnswers answers;
    // The Linux console knows none of these and would print the control strings.
    if (caps.name.rfind("linux", 0) == 0) return answers;
    if (!WriteAll(STDOUT_FILENO, TerminalQuestions(caps))) return answers;
    std::string pending;
    const int64_t start = MonotonicMillis();
    bool answering = false;
    while (!answers.complete) {
        const int64_t left = start + (answering ? kLastAnswerMillis : kFirstAnswerMillis) - MonotonicMillis();
        if (left <= 0) break;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, static_cast<int>(left)) <= 0) {
            if ((input.revents & (POLLHUP | POLLERR)) != 0) break;
            continue;
        }
        char buffer[1024];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        answering = true;
        pending.append(buffer, static_cast<size_t>(n));
        pending = std::string(ReadTerminalAnswers(pending, answers));
    }
    answers.typed += pending;  // an answer cut short: left to the key decoder
    return answers;
}

void UseTerminalAnswers(const TerminalAnswers& answers, TerminalCapabilities& caps, Renderer& renderer) {
    // The most colours the terminal shows by its own word, even where its
    // terminfo entry (TERM=xterm, screen, ...) counts fewer; xterm and tmux
    // have 256. GNU screen passes them on, mapped down where its own
    // terminal has fewer.
    if (caps.depth == ColourDepth::Sixteen && (answers.colours >= 256 || answers.xterm || answers.tmux)) {
        caps.depth = ColourDepth::TwoFiftySix;
    }
    if (answers.trueColour) caps.depth = ColourDepth::TrueColour;
    // A terminal started from xterm inherits its version variable: the answer decides.
    if (answers.complete && caps.host != TerminalHost::Tmux && !caps.gnuScreen) {
        caps.host = answers.xterm ? TerminalHost::Xterm : TerminalHost::Window;
    }
    renderer.depth = caps.depth;
    PageImage& image = renderer.image;
    if (answers.kittyGraphics) {
        image.protocol = ImageProtocol::Kitty;
    } else if (answers.sixel && !caps.multiplexer) {  // the terminal beyond screen has no place for them
        image.protocol = ImageProtocol::Sixel;
        if (answers.xterm) {
            image.pictureRows = kScreenRows - 1;
            image.imageLimit = 16;
        }
    }
    image.cellWidth = answers.cellWidth;
    image.cellHeight = answers.cellHeight;
    winsize size{};
    const bool cells = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    if (image.cellWidth == 0 && cells && answers.windowWidth > 0) {
        image.cellWidth = answers.windowWidth / size.ws_col;
        image.cellHeight = answers.windowHeight / size.ws_row;
    }
    if (image.cellWidth == 0 && cells && size.ws_xpixel > 0 && size.ws_ypixel > 0) {
        image.cellWidth = size.ws_xpixel / size.ws_col;
        image.cellHeight = size.ws_ypixel / size.ws_row;
    }
}

}  // namespace tarvelin
