// SPDX-License-Identifier: GPL-3.0-or-later
// A real terminal emulator (libvterm), 80 x 25 unless told, to play a
// presenter's output into, and to read back what a person would see on it.
#pragma once

#include <vterm.h>

#include <string>

#include "console/presenter/cp437.h"
#include "console/presenter/frame.h"

namespace tarvelin {

struct Emulator {
    // Without `withAlternateScreen`, as the Linux console or GNU screen: one screen only.
    explicit Emulator(int rows = kFrameRows, int columns = kFrameColumns, bool withAlternateScreen = true)
        : vt(vterm_new(rows, columns)), columns_(columns) {
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<Emulator*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
            if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
            if (prop == VTERM_PROP_ALTSCREEN) self->alternateScreen = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_enable_altscreen(screen, withAlternateScreen ? 1 : 0);
        vterm_screen_reset(screen, 1);
    }
    ~Emulator() { vterm_free(vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void Feed(const std::string& bytes) {
        vterm_input_write(vt, bytes.data(), bytes.size());
        vterm_screen_flush_damage(screen);
    }
    // As a terminal window the user makes larger or smaller.
    void Resize(int rows, int columns) {
        vterm_set_size(vt, rows, columns);
        columns_ = columns;
    }
    VTermScreenCell CellAt(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        return cell;
    }
    VTermPos Cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
        return pos;
    }
    // A row as UTF-8, without its trailing blanks.
    std::string RowText(int row) const {
        std::string text;
        size_t kept = 0;
        for (int column = 0; column < columns_; ++column) {
            const char32_t glyph = CellAt(row, column).chars[0];
            AppendUtf8(text, glyph == 0 ? U' ' : glyph);
            if (glyph != 0 && glyph != U' ') kept = text.size();
        }
        text.resize(kept);
        return text;
    }

    VTerm* vt;
    VTermScreen* screen;
    VTermScreenCallbacks callbacks{};
    bool cursorVisible = true;
    int cursorShape = 0;
    bool alternateScreen = false;

private:
    int columns_;
};

}  // namespace tarvelin
