#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the prepared screens of fla.exe into screens/ as ANSI-art files.

The screens are data: edit this script and run it again (python3 make_screens.py),
then commit the files it writes. Each file is code-page-437 text with ANSI.SYS
escapes (cursor positioning, clear, SGR colours), ended by SUB and a SAUCE record.
Every screen stays on rows 1 to 24: row 25 belongs to the program that shows it.
Only a screen whose SAUCE record says 25 lines paints row 25 too (the results
backdrop, whose callers leave the frame's bottom row to it).
"""

import os
import sys

ROWS, COLUMNS = 24, 80
HERE = os.path.dirname(os.path.abspath(__file__))

# PC palette numbers by name.
BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(8, 16)
BLINK = 16

# The ANSI colour index (30 + i, 40 + i) of each PC colour 0 to 7.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

# Characters 1 to 31 as Python's cp437 codec does not know them.
# 26 (SUB) ends an ANSI file and 27 is ESC, so their arrows cannot be shown; nor can
# the other characters the reader takes as controls.
LOW_GLYPHS = {"►": 16, "◄": 17, "↑": 24, "↓": 25, "☼": 15, "▲": 30, "▼": 31}
CONTROLS = {0, 7, 8, 9, 10, 13, 26, 27}


def cp437(text):
    out = bytearray()
    for ch in text:
        if ch in LOW_GLYPHS:
            out.append(LOW_GLYPHS[ch])
        else:
            out += ch.encode("cp437")
    if CONTROLS & set(out):
        sys.exit(f"a control character cannot be shown: {text!r}")
    return bytes(out)


class Canvas:
    """24 (or 25) x 80 cells; None is a cell the screen leaves alone."""

    def __init__(self, rows=ROWS):
        self.rows = rows
        self.cells = [[None] * COLUMNS for _ in range(rows)]

    def put(self, row, column, text, fg, bg=BLUE):
        data = cp437(text)
        if column < 1 or column + len(data) - 1 > COLUMNS or not 1 <= row <= self.rows:
            sys.exit(f"text off the screen at {row},{column}: {text!r}")
        for i, byte in enumerate(data):
            self.cells[row - 1][column - 1 + i] = (byte, fg, bg)

    def centre(self, row, text, fg, bg=BLUE):
        self.put(row, (COLUMNS - len(cp437(text))) // 2 + 1, text, fg, bg)

    def fill(self, top, left, bottom, right, ch, fg, bg=BLUE):
        for r in range(top, bottom + 1):
            self.put(r, left, ch * (right - left + 1), fg, bg)

    def box(self, top, left, bottom, right, fg, bg=BLUE, double=True):
        h, v, corners = ("═", "║", "╔╗╚╝") if double else ("─", "│", "┌┐└┘")
        self.put(top, left, corners[0] + h * (right - left - 1) + corners[1], fg, bg)
        self.put(bottom, left, corners[2] + h * (right - left - 1) + corners[3], fg, bg)
        for r in range(top + 1, bottom):
            self.put(r, left, v, fg, bg)
            self.put(r, right, v, fg, bg)

    def frame(self):
        """The light-blue block frame the drill program draws: row 1 and two columns
        each side (the program adds row 25, unless the canvas has it)."""
        self.put(1, 1, "█" * COLUMNS, LIGHT_BLUE)
        for r in range(2, self.rows + 1):
            self.put(r, 1, "██", LIGHT_BLUE)
            self.put(r, COLUMNS - 1, "██", LIGHT_BLUE)
        if self.rows > ROWS:
            self.put(self.rows, 1, "█" * COLUMNS, LIGHT_BLUE)


# A 5-row block font for the big words.
FONT = {
    "G": [" ####", "#    ", "#  ##", "#   #", " ####"],
    "E": ["#####", "#    ", "#### ", "#    ", "#####"],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  "],
    "R": ["#### ", "#   #", "#### ", "#  # ", "#   #"],
    "A": [" ### ", "#   #", "#####", "#   #", "#   #"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#### "],
    "Y": ["#   #", " # # ", "  #  ", "  #  ", "  #  "],
    "O": [" ### ", "#   #", "#   #", "#   #", " ### "],
    "!": ["#", "#", "#", " ", "#"],
    " ": ["   "] * 5,
}


def big_word(canvas, top, word, fg, bg=BLUE, shadow=BLACK):
    glyphs = [FONT[ch] for ch in word]
    gap = 2
    width = sum(len(g[0]) for g in glyphs) + gap * (len(glyphs) - 1)
    left = (COLUMNS - width) // 2 + 1
    for layer, colour, dr, dc in ((0, shadow, 1, 1), (1, fg, 0, 0)):
        column = left
        for g in glyphs:
            for r, line in enumerate(g):
                for c, mark in enumerate(line):
                    if mark == "#":
                        canvas.put(top + r + dr, column + c + dc, "█", colour, bg)
            column += len(g[0]) + gap


LEAD = 12  # where the text after a key starts


def key_line(canvas, row, column, key, text, width):
    """A key, dotted leader to a fixed column, and what the key does."""
    lead = LEAD
    canvas.put(row, column, key, WHITE)
    dots = " " + "." * (lead - len(key) - 2) + " " if len(key) < lead - 2 else " " * (lead - len(key))
    canvas.put(row, column + len(key), dots, DARK_GREY)
    if lead + len(text) > width:
        sys.exit(f"key line too long: {key} {text}")
    canvas.put(row, column + lead, text, GREY)


def help_frame(canvas, title):
    canvas.fill(1, 1, ROWS, COLUMNS, " ", GREY)
    canvas.box(1, 1, ROWS, COLUMNS, LIGHT_BLUE)
    label = "╡ TARVELIN HELP ╞"
    canvas.put(1, 4, label, LIGHT_BLUE)
    canvas.put(1, 6, "TARVELIN HELP", YELLOW)
    canvas.put(1, COLUMNS - 3 - len(title), title, WHITE)
    canvas.put(1, COLUMNS - 4 - len(title), " ", LIGHT_BLUE)
    canvas.put(1, COLUMNS - 3, " ", LIGHT_BLUE)


def help_page_1():
    c = Canvas()
    help_frame(c, "Page 1 of 3: The Keys")
    divider = 41
    c.put(1, divider, "╤", LIGHT_BLUE)
    c.put(ROWS, divider, "╧", LIGHT_BLUE)
    for r in range(2, ROWS):
        c.put(r, divider, "│", LIGHT_BLUE)
    L, R, LW, RW = 3, 43, 37, 36

    c.put(2, L, "SETTING UP A DRILL", YELLOW)
    key_line(c, 3, L, "↑ ↓", "scroll the value", LW)
    key_line(c, 4, L, "Enter", "take it; the next one", LW)
    key_line(c, 5, L, "F1  F5  Tab", "start over: user list", LW)
    key_line(c, 6, L, "F2", "more time: 1.5 x, 2 x", LW)
    key_line(c, 7, L, "F4", "your words to review", LW)
    key_line(c, 8, L, "F3", "help; Shift+F3: the guide", LW)
    key_line(c, 9, L, "F10", "your past scores", LW)
    key_line(c, 10, L, "F7", "end the session", LW)
    key_line(c, 11, L, "F6", "the bank or your own list", LW)
    c.put(12, L, "Names: 25 letters, digits, blanks.", GREY)
    c.put(13, L, "Backspace erases one, Del them all;", GREY)
    c.put(14, L, "F1 gives NO_NAME, F5 history files.", GREY)

    c.put(15, L, "AT THE START PROMPT", YELLOW)
    key_line(c, 16, L, "Enter Space", "begin the drill", LW)
    key_line(c, 17, L, "c", "begin, without remarks", LW)
    key_line(c, 18, L, "s", "sound off or on", LW)

    c.put(19, L, "ALMOST ANYWHERE", YELLOW)
    key_line(c, 20, L, "Esc", '"Return to DOS ?"', LW)
    c.put(21, L + LEAD, "Y ends the session,", GREY)
    c.put(22, L + LEAD, "N goes on; the clock", GREY)
    c.put(23, L + LEAD, "waits while you decide.", GREY)

    c.put(2, R, "ANSWERING A QUESTION", YELLOW)
    key_line(c, 3, R, "↑ ↓", "move the highlight bar", RW)
    key_line(c, 4, R, "Enter ◄ ►", "take the highlighted one", RW)
    key_line(c, 5, R, "1-9, 0", "that choice (0 = tenth)", RW)
    key_line(c, 6, R, "s", "sound off or on", RW)
    key_line(c, 7, R, "F3", "this help", RW)
    key_line(c, 8, R, "Shift+F3", "the user's guide", RW)
    c.put(9, R + LEAD, "(both stop the clock)", GREY)
    key_line(c, 10, R, "F1", "start Tarvelin over", RW)
    key_line(c, 11, R, "F5", "set up a new drill", RW)
    key_line(c, 12, R, "F7  q", "end the session", RW)
    key_line(c, 13, R, "Enter (3x)", "after the time runs out", RW)

    c.put(14, R, "AFTER A RIGHT ANSWER", YELLOW)
    key_line(c, 15, R, "Enter ◄ ►", "on to the next word", RW)
    key_line(c, 16, R, "F1", "set up a new drill", RW)
    key_line(c, 17, R, "F5", "list the history files", RW)
    c.put(18, R, "F3  Shift+F3  F7  q", WHITE)
    c.put(18, R + 20, "as above", GREY)

    c.put(19, R, "AFTER THE LAST WORD", YELLOW)
    key_line(c, 20, R, "Enter", "again, same settings", RW)
    key_line(c, 21, R, "F1", "back to the user list", RW)
    key_line(c, 22, R, "F4", "your words to review", RW)
    key_line(c, 23, R, "F7", "end the session", RW)
    return c


def help_sections(canvas, sections):
    """Yellow headings, each with its grey lines below, from row 2 down."""
    row = 2
    for heading, lines in sections:
        canvas.put(row, 3, heading, YELLOW)
        row += 1
        for line in lines:
            if len(line) > 76:
                sys.exit(f"help line too long ({len(line)}): {line}")
            canvas.put(row, 3, line, GREY)
            row += 1
    if row > ROWS:
        sys.exit("a help page runs into its frame")


def help_page_2():
    c = Canvas()
    help_frame(c, "Page 2 of 3: How It Works")
    help_sections(c, [
        ("THE CLOCK", [
            "Each word gets the time it takes to read its definitions: one word for",
            "every six characters shown, at your reading speed, and never more than a",
            "minute. A missed word that comes back gets half as long again.",
        ]),
        ("EXTENDED TIME", [
            "F2 on the set-up gives every word 1.5 or 2 times as long, for the same",
            "points; the seconds at the top then show \"1.5 x\" or \"2 x\" beside them.",
        ]),
        ("POINTS", [
            "A word is worth as many points as it has choices, times your reading speed",
            "divided by 100 (never less than times 1): 10 words with 4 choices at 250",
            "words a minute make a perfect score of 100. A wrong try (\"DO AGAIN\") costs",
            "1 point times the same factor; when the time runs out the word's points are",
            "taken back. The score never drops below 0.",
        ]),
        ("READING SPEED", [
            "After the set-up a message unfolds. Read it at your usual pace and press",
            "<Enter> at its end: 15 seconds make 584 words a minute, one minute 146.",
            "<Enter> within 15 seconds, or any other key, skips the measurement. Then",
            "<U> uses the new speed, <R> measures again, any other key keeps yours.",
        ]),
    ])
    return c


def help_page_3():
    c = Canvas()
    help_frame(c, "Page 3 of 3: Missed Words, Results, Speech")
    help_sections(c, [
        ("MISSED WORDS", [
            "A word whose time ran out comes back at the end of the drill: the first one",
            "missed is the last question, the next the one before it. It comes marked",
            "\"Missed Earlier\", its right choice ticked, and scores as usual. Its right",
            "definition may not be the one you saw before: many words have several.",
        ]),
        ("WORDS TO REVIEW", [
            "Tarvelin remembers every word you meet: F4 on the set-up, or after the last",
            "word when there are some, lists those missed and those due (recall today",
            "below 90 %), and R there makes the next drill ask them first.",
        ]),
        ("RESULTS", [
            "Drills worth 250 points or more get a rating. Every drill is kept in your",
            "history file; the bar chart shows your ten latest scores and best.",
        ]),
        ("SPEECH AND SCREEN READERS", [
            "F9 while a question is up says its test word. F9 on the set-up steps the",
            "speech at every question: each word spoken, each question read aloud, or",
            "none. F8 on the set-up draws the screen for a screen reader, or as usual.",
        ]),
    ])
    return c


def get_ready():
    """L: after the announcement, before the start prompt."""
    c = Canvas()
    c.fill(1, 1, ROWS, COLUMNS, " ", WHITE)
    c.frame()
    big_word(c, 4, "GET READY", YELLOW)
    c.box(12, 10, 20, 71, LIGHT_CYAN)
    c.centre(14, "Rest your fingers on the arrow keys and the numbers.", WHITE)
    c.centre(16, "A wrong pick costs a point, and the clock keeps running.", GREY)
    c.centre(17, "Words you run out of time on come back at the end.", GREY)
    c.centre(19, "►  The start prompt follows: <Enter> begins the drill.  ◄", LIGHT_GREEN)
    c.centre(23, "Tarvelin", DARK_GREY)
    return c


def go():
    """L.COM: the first question started with c, the remarks left out."""
    c = Canvas()
    c.fill(1, 1, ROWS, COLUMNS, " ", WHITE)
    c.frame()
    big_word(c, 6, "GO!", LIGHT_GREEN)
    c.centre(14, "No remarks this time: just the words, the choices and the clock.", WHITE)
    c.centre(16, "Good luck!", YELLOW)
    return c


HOURGLASS = [  # posts and plates brown, glass light cyan, sand yellow; top bulb empty
    ("▄▄▄▄▄▄▄", [BROWN] * 7),
    ("█\\   /█", [BROWN, LIGHT_CYAN, 0, 0, 0, LIGHT_CYAN, BROWN]),
    ("█ \\ / █", [BROWN, 0, LIGHT_CYAN, 0, LIGHT_CYAN, 0, BROWN]),
    ("█ /∙\\ █", [BROWN, 0, LIGHT_CYAN, YELLOW, LIGHT_CYAN, 0, BROWN]),
    ("█/▄█▄\\█", [BROWN, LIGHT_CYAN, YELLOW, YELLOW, YELLOW, LIGHT_CYAN, BROWN]),
    ("▀▀▀▀▀▀▀", [BROWN] * 7),
]


def hourglass(canvas, top, left):
    for r, (line, colours) in enumerate(HOURGLASS):
        for i, (ch, colour) in enumerate(zip(line, colours)):
            canvas.put(top + r, left + i, ch, colour or WHITE)


def time_ran_out():
    """left.com: the backdrop of the time-out explanation. Rows 1 to 3 (the drill
    header) and 23 and 24 stay the program's; rows 4 to 22 are wiped blue, so the
    explanation is drawn on a clean screen."""
    c = Canvas()
    c.fill(4, 1, 22, COLUMNS, " ", WHITE)
    hourglass(c, 4, 4)
    hourglass(c, 4, 71)
    c.centre(4, "  ■  T I M E   R A N   O U T  ■  ", YELLOW, RED)
    c.centre(22, "Missed words come back near the end of the drill, with the answer marked.", LIGHT_CYAN)
    return c


def measure_again():
    """r.com: before the reading message unfolds once more. The message then covers
    rows 4 to 21, columns 9 to 72, and the caller redraws only the frame: so all
    that is ours stands inside that area, and nothing of it outlives the screen."""
    c = Canvas()
    c.fill(1, 1, ROWS, COLUMNS, " ", WHITE)
    c.frame()
    c.box(4, 9, 21, 72, LIGHT_CYAN)
    c.centre(5, "M E A S U R I N G   A G A I N", YELLOW)
    lines = [
        (7, "How the measurement works", YELLOW),
        (9, "1. The message unfolds from the middle of the screen.", WHITE),
        (10, "2. Read it once, at the pace you read a question.", WHITE),
        (11, "3. Press <Enter> as soon as you reach its last word.", WHITE),
        (13, "The clock starts when the whole message stands. Your speed", GREY),
        (14, "is its words divided by the minutes you took: 15 seconds", GREY),
        (15, "give 584 words a minute, one minute 146, two minutes 73.", GREY),
        (16, "<U> then uses the new speed, <R> measures once more, and", GREY),
        (17, "any other key keeps the speed of the set-up.", GREY),
        (19, "Press any key when you are ready . . .", LIGHT_GREEN),
    ]
    for row, text, colour in lines:
        c.put(row, 12, text, colour)
    return c


def results_backdrop():
    """Flip.COM: behind the rating, the final score, the learning-curve text and
    the another-drill prompt. Their shadows are black on grey, so the field is
    plain grey. What is ours stands on rows 20 to 22, clear of every box, prompt
    and shadow they draw but the learning-curve text's, which covers it whole.
    Its callers draw no row 25, so the frame's bottom row is the screen's own."""
    c = Canvas(rows=ROWS + 1)
    c.fill(1, 1, ROWS, COLUMNS, " ", BLACK, GREY)
    c.frame()
    top, left, bottom, right = 20, 18, 22, 63
    c.fill(top, left, bottom, right, " ", YELLOW, RED)
    c.box(top, left, bottom, right, YELLOW, RED)
    c.centre(top, " D R I L L   R E S U L T S ", YELLOW, RED)
    # The drill's last screen names F4 here instead when there are words to review.
    c.centre(top + 1, "Every drill is kept in your history file.", LIGHT_GREEN, RED)
    return c


SCREENS = [
    ("L", "Get ready", get_ready),
    ("L.COM", "Go, without remarks", go),
    ("left.com", "Time ran out", time_ran_out),
    ("r.com", "Measuring the reading speed again", measure_again),
    ("Flip.COM", "Drill results backdrop", results_backdrop),
    ("HELP1.COM", "Help: the keys", help_page_1),
    ("HELP2.COM", "Help: how the drill works", help_page_2),
    ("HELP3.COM", "Help: missed words, words to review, results", help_page_3),
]


def sgr(fg, bg):
    codes = ["0"]
    if fg & 8:
        codes.append("1")
    if fg & BLINK:
        codes.append("5")
    codes.append(str(30 + PC_TO_ANSI[fg & 7]))
    codes.append(str(40 + PC_TO_ANSI[bg & 7]))
    return b"\x1b[" + ";".join(codes).encode() + b"m"


def sauce(title, size, rows):
    def field(text, width):
        return text.encode("ascii")[:width].ljust(width, b" ")

    record = b"SAUCE00" + field(title, 35) + field("Tarvelin", 20) + field("", 20) + b"20260322"
    record += size.to_bytes(4, "little") + bytes([1, 1]) + (80).to_bytes(2, "little")
    record += rows.to_bytes(2, "little") + bytes(4) + bytes([0, 0]) + bytes(22)
    assert len(record) == 128
    return record


def encode(canvas):
    full = all(cell is not None for row in canvas.cells for cell in row)
    out = bytearray(b"\x1b[0m")
    if full:
        out += b"\x1b[2J"
    colour = None
    for r, row in enumerate(canvas.cells, start=1):
        c = 0
        while c < COLUMNS:
            if row[c] is None:
                c += 1
                continue
            out += f"\x1b[{r};{c + 1}H".encode()
            while c < COLUMNS and row[c] is not None:
                byte, fg, bg = row[c]
                if (fg, bg) != colour:
                    out += sgr(fg, bg)
                    colour = (fg, bg)
                out.append(byte)
                c += 1
    out += b"\x1b[0m"
    return bytes(out)


def main():
    folder = os.path.join(HERE, "screens")
    os.makedirs(folder, exist_ok=True)
    for name, title, build in SCREENS:
        canvas = build()
        body = encode(canvas)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(body + b"\x1a" + sauce(title, len(body), canvas.rows))
        print(f"{name}: {len(body)} bytes")


if __name__ == "__main__":
    main()
