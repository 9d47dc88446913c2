// SPDX-License-Identifier: GPL-3.0-or-later
// Files and folders: channels, the five open modes, sequential fields, records,
// and the folder operations, with the error numbers a PC program expects.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "console_state.h"
#include "file_opening.h"
#include "operation.h"
#include "console/paths.h"
#include "screen_internal.h"

namespace tarvelin {
namespace {

constexpr size_t kMaxFieldLength = 255;
constexpr size_t kReadAheadSize = 4096;
constexpr int kMaxRecordLength = 32767;

[[noreturn]] void FailFor(int errnoValue, const std::string& path) { Fail(ErrorForErrno(errnoValue, path)); }

OpenChannel& ChannelSlot(int channel) {
    if (channel < 1 || channel > kMaxChannels) Fail(kBadFileNameOrNumber);
    return Con().files.channels[channel];
}

OpenChannel& OpenedChannel(int channel) {
    OpenChannel& slot = ChannelSlot(channel);
    if (!slot.open) Fail(kBadFileNameOrNumber);
    return slot;
}

void RequireMode(const OpenChannel& channel, std::initializer_list<FileMode> modes) {
    if (std::find(modes.begin(), modes.end(), channel.mode) == modes.end()) Fail(kBadFileMode);
}

void CheckFileName(std::string_view name) {
    if (name.empty() || HasWildcards(name) || name.find('\0') != std::string_view::npos) Fail(kBadFileName);
}

// ---- sequential input ----

// The next byte of an Input channel without taking it; -1 at the end of the file.
int PeekByte(OpenChannel& channel) {
    if (channel.readAheadAt >= channel.readAhead.size()) {
        char bytes[kReadAheadSize];
        ssize_t got;
        do got = read(channel.fd, bytes, sizeof bytes);
        while (got < 0 && errno == EINTR);
        if (got < 0) FailFor(errno, channel.path);
        channel.readAhead.assign(bytes, static_cast<size_t>(got));
        channel.readAheadAt = 0;
        if (got == 0) return -1;
    }
    return static_cast<unsigned char>(channel.readAhead[channel.readAheadAt]);
}

void TakeByte(OpenChannel& channel) { ++channel.readAheadAt; }

// Where fields are read from: an Input channel, or a line of text already read.
struct ChannelBytes {
    OpenChannel& channel;
    int Peek() { return PeekByte(channel); }
    void Take() { TakeByte(channel); }
};

struct TextBytes {
    std::string_view& text;
    int Peek() const { return text.empty() ? -1 : static_cast<unsigned char>(text.front()); }
    void Take() { text.remove_prefix(1); }
};

bool IsLineEnd(int byte) { return byte == '\r' || byte == '\n'; }

template <typename Bytes>
void SkipBlanks(Bytes& bytes) {
    while (bytes.Peek() == ' ') bytes.Take();
}

// A comma, or a line end: CR, CR LF, or a bare LF.
template <typename Bytes>
void TakeDelimiter(Bytes& bytes) {
    int byte = bytes.Peek();
    if (byte == ',' || byte == '\n') {
        bytes.Take();
    } else if (byte == '\r') {
        bytes.Take();
        if (bytes.Peek() == '\n') bytes.Take();
    }
}

double NumberOf(const std::string& text) {
    if (text.empty()) return 0;
    bool numeral = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    });
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    if (!numeral || error != std::errc() || stop != end) Fail(kTypeMismatch);
    return value;
}

// The rules of a sequential field: leading blanks skipped; a quoted text runs to
// the next quote and whatever follows it up to the delimiter is passed over;
// otherwise the field ends at a comma or a line end, a number also at a blank.
// At most 255 characters are kept; the rest of an overlong field is passed over,
// so that the next field is still the next one of the record.
template <typename Bytes>
Field ReadFieldFrom(Bytes& bytes, FieldKind kind) {
    SkipBlanks(bytes);
    int byte = bytes.Peek();
    if (byte < 0) Fail(kInputPastEnd);
    Field field;
    auto keep = [&](int c) {
        if (field.text.size() < kMaxFieldLength) field.text += static_cast<char>(c);
        bytes.Take();
    };
    if (kind == FieldKind::Text && byte == '"') {
        bytes.Take();
        while ((byte = bytes.Peek()) >= 0 && byte != '"') keep(byte);
        if (byte == '"') bytes.Take();
        while ((byte = bytes.Peek()) >= 0 && byte != ',' && !IsLineEnd(byte)) bytes.Take();
    } else {
        bool number = kind == FieldKind::Number;
        while ((byte = bytes.Peek()) >= 0 && byte != ',' && !IsLineEnd(byte) && !(number && byte == ' ')) {
            keep(byte);
        }
        if (byte == ' ') {
            // A number ended by a blank: a comma or line end after the blanks is its delimiter.
            SkipBlanks(bytes);
            byte = bytes.Peek();
        }
    }
    if (byte == ',' || IsLineEnd(byte)) TakeDelimiter(bytes);
    // Converted after the delimiter is taken: a field that holds no number fails
    // alone, and the next read gets the next field.
    if (kind == FieldKind::Number) field.number = NumberOf(field.text);
    return field;
}

// The bytes up to the next line end (CR, CR LF or LF), which is taken too; at
// most the longest record is kept, the rest of a longer line passed over.
std::string ReadLineFrom(OpenChannel& channel) {
    int byte = PeekByte(channel);
    if (byte < 0) Fail(kInputPastEnd);
    std::string line;
    while ((byte = PeekByte(channel)) >= 0 && !IsLineEnd(byte)) {
        if (line.size() < static_cast<size_t>(kMaxRecordLength)) line += static_cast<char>(byte);
        TakeByte(channel);
    }
    ChannelBytes bytes{channel};
    TakeDelimiter(bytes);
    return line;
}

// ---- writing and positioned access ----

// Writes every byte at the file offset; returns 0, or the errno of the write that failed.
int WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return errno;
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return 0;
}

// A plain file moved where a rename cannot take it: copied whole to the new
// name (made anew, never through a link), forced to the disk, then the old
// name removed. Returns 0, or the errno of the step that failed; the old file
// stays whole and no part of the new one is left.
int MoveByCopy(const std::string& from, const std::string& to, mode_t mode) {
    const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0) {
        const int failed = errno;
        close(in);
        return failed;
    }
    int failed = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failed = errno;
        if (got <= 0) break;
        if ((failed = WriteWhole(out, std::string_view(buffer, static_cast<size_t>(got)))) != 0) break;
    }
    if (failed == 0 && fsync(out) != 0) failed = errno;
    if (close(out) != 0 && failed == 0) failed = errno;
    close(in);
    if (failed == 0 && unlink(from.c_str()) != 0) failed = errno;
    if (failed != 0) unlink(to.c_str());
    return failed;
}

// Reads up to `count` bytes at the 0-based offset; returns how many there were.
size_t ReadAt(OpenChannel& channel, char* into, size_t count, off_t offset) {
    size_t got = 0;
    while (got < count) {
        ssize_t n = pread(channel.fd, into + got, count - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailFor(errno, channel.path);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}

void WriteAt(OpenChannel& channel, std::string_view bytes, off_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = pwrite(channel.fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FailFor(errno, channel.path);
        done += static_cast<size_t>(n);
    }
    channel.written = true;
}

// The 0-based offset of record `record` (from 1) of a Random channel.
off_t RecordOffset(const OpenChannel& channel, long record) {
    if (record < 1 || record > LONG_MAX / channel.recordLength) Fail(kBadRecordNumber);
    return static_cast<off_t>(record - 1) * channel.recordLength;
}

off_t ByteOffset(long position) {
    if (position < 1) Fail(kBadRecordNumber);
    return static_cast<off_t>(position - 1);
}

off_t FileSize(const OpenChannel& channel) {
    struct stat status {};
    if (fstat(channel.fd, &status) != 0) FailFor(errno, channel.path);
    return status.st_size;
}

// Whether the last of the file's `size` bytes ends a line. (Its channel may be
// open for writing only.)
bool EndsWithLineEnd(const std::string& path, off_t size) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return true;  // nothing to mend that can be seen
    char last = '\n';
    const bool read = pread(fd, &last, 1, size - 1) == 1;
    close(fd);
    return !read || last == '\n' || last == '\r';
}

int OpenFlags(FileMode mode) {
    switch (mode) {
        case FileMode::Input: return O_RDONLY;
        case FileMode::Output: return O_WRONLY | O_CREAT | O_TRUNC;
        case FileMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
        case FileMode::Binary:
        case FileMode::Random: return O_RDWR | O_CREAT;  // never truncated
    }
    return O_RDONLY;
}

}  // namespace

void OpenFile(std::string_view name, FileMode mode, int channel, int recordLength) {
    RunOperation([&] {
        OpenChannel& slot = ChannelSlot(channel);
        if (slot.open) Fail(kFileAlreadyOpen);
        if (mode == FileMode::Random && (recordLength < 1 || recordLength > kMaxRecordLength)) {
            Fail(kIllegalFunctionCall);
        }
        CheckFileName(name);
        std::string path = ResolvePath(name);
        // The files a program writes whole are its own, made anew past whatever
        // stands at their name; a file read, or added to, is used only as the
        // regular file it is.
        const bool ownFile = mode == FileMode::Output || mode == FileMode::Binary || mode == FileMode::Random;
        int error = 0;
        int fd = OpenAtName(path, OpenFlags(mode), ownFile ? AtTheName::Replace : AtTheName::Refuse, error);
        bool readOnly = false;
        if (fd < 0 && (mode == FileMode::Binary || mode == FileMode::Random) && error == kPermissionDenied) {
            // As on a PC: a file that may not be written is opened for reading,
            // so that a bank on a read-only folder can still be read.
            int readError = 0;
            fd = OpenAtName(path, O_RDONLY, AtTheName::Refuse, readError);
            readOnly = fd >= 0;
        }
        if (fd < 0) Fail(error);
        slot = OpenChannel{};
        slot.open = true;
        slot.mode = mode;
        slot.fd = fd;
        slot.path = path;
        slot.recordLength = recordLength;
        slot.readOnly = readOnly;
    });
}

int FreeChannel() {
    return RunOperation([] {
        const FileTable& table = Con().files;
        for (int channel = 1; channel <= kMaxChannels; ++channel) {
            if (!table.channels[channel].open) return channel;
        }
        Fail(kTooManyFiles);
    });
}

void CloseFile(int channel) {
    RunOperation([&] {
        OpenChannel& slot = ChannelSlot(channel);
        if (!slot.open) return;
        OpenChannel closing = std::move(slot);
        slot = OpenChannel{};
        if (close(closing.fd) != 0) FailFor(errno, closing.path);
    });
}

void CloseAllFiles() {
    RunOperation([] {
        if (int error = CloseChannels(Con().files, false)) FailFor(error, ".");
    });
}

void FlushAllFiles() {
    RunOperation([] {
        if (int error = CloseChannels(Con().files, true)) FailFor(error, ".");
    });
}

bool EndOfFile(int channel) {
    return RunOperation([&] {
        OpenChannel& slot = OpenedChannel(channel);
        RequireMode(slot, {FileMode::Input, FileMode::Binary, FileMode::Random});
        if (slot.mode == FileMode::Input) return PeekByte(slot) < 0;
        return static_cast<off_t>(slot.position - 1) >= FileSize(slot);
    });
}

Field ReadField(int channel, FieldKind kind) {
    return RunOperation([&] {
        OpenChannel& slot = OpenedChannel(channel);
        RequireMode(slot, {FileMode::Input});
        ChannelBytes bytes{slot};
        return ReadFieldFrom(bytes, kind);
    });
}

Field ReadField(std::string_view& line, FieldKind kind) {
    return RunOperation([&] {
        TextBytes bytes{line};
        return ReadFieldFrom(bytes, kind);
    });
}

std::string ReadLine(int channel) {
    return RunOperation([&] {
        OpenChannel& slot = OpenedChannel(channel);
        RequireMode(slot, {FileMode::Input});
        return ReadLineFrom(slot);
    });
}

void WriteFields(int channel, std::initializer_list<Value> values) {
    RunOperation([&] {
        OpenChannel& slot = OpenedChannel(channel);
        RequireMode(slot, {FileMode::Output, FileMode::Append});
        std::string line;
        for (const Value& value : values) {
            if (!line.empty()) line += ',';
            if (value.isText) {
                line += '"' + value.text + '"';
            } else {
                std::string number = FormatNumber(value.number);
                if (!number.empty() && number.front() == ' ') number.erase(0, 1);
                line += number;
            }
        }
        line += "\r\n";
        // All or nothing: a line cut short by a full disk is cut away again, so
        // that the next line written does not run into its remains.
        off_t before = FileSize(slot);
        // A file whose last line was cut short before (a crash, another tool)
        // gets its line ended first, so that the new line stays a line of its own.
        if (slot.mode == FileMode::Append && before > 0 && !EndsWithLineEnd(slot.path, before)) line.insert(0, "\r\n");
        int failed = WriteWhole(slot.fd, line);
        // An appended line reaches the disk at once: a power cut loses at most
        // the line being written.
        if (failed == 0 && slot.mode == FileMode::Append && fdatasync(slot.fd) != 0) failed = errno;
        if (failed != 0) {
            if (ftruncate(slot.fd, before) == 0) lseek(slot.fd, before, SEEK_SET);
            FailFor(failed, slot.path);
        }
        slot.written = true;
    });
}

void GetRecord(int channel, long position, std::string& buffer) {
    RunOperation([&] {
        OpenChannel& slot = OpenedChannel(channel);
        RequireMode(slot, {FileMode::Random, FileMode::Binary});
        if (slot.mode == FileMode::Random) {
            off_t offset = RecordOffset(slot, position);
            std::string record(static_cast<size_t>(slot.recordLength), '\0');
            // A record beyond the last one is a read error; a short last record is zero-padded.
            if (ReadAt(slot, record.data(), record.size(), offset) == 0) Fail(kInputPastEnd);
            buffer = std::move(record);
            slot.position = static_cast<long>(offset) + slot.recordLength + 1;
        } else {
            off_t offset = ByteOffset(position);
            std::string bytes(buffer.size(), '\0');
            if (ReadAt(slot, bytes.data(), bytes.size(), offset) < bytes.size()) Fail(kInputPastEnd);
            buffer = std::move(bytes);
            slot.position = position + static_cast<long>(buffer.size());
        }
    });
}

void PutRecord(int channel, std::optional<long> position, std::string_view data) {
    RunOperation([&] {
        OpenChannel& slot = OpenedChannel(channel);
        RequireMode(slot, {FileMode::Random, FileMode::Binary});
        if (slot.readOnly) Fail(kPermissionDenied);
        if (slot.mode == FileMode::Random) {
            long record = position ? *position : (slot.position - 1) / slot.recordLength + 1;
            off_t offset = RecordOffset(slot, record);
            if (data.size() > static_cast<size_t>(slot.recordLength)) Fail(kIllegalFunctionCall);
            std::string bytes(data);
            bytes.resize(static_cast<size_t>(slot.recordLength), '\0');
            WriteAt(slot, bytes, offset);
            slot.position = static_cast<long>(offset) + slot.recordLength + 1;
        } else {
            long at = position ? *position : slot.position;
            WriteAt(slot, data, ByteOffset(at));  // the bytes beyond stay as they are
            slot.position = at + static_cast<long>(data.size());
        }
    });
}

void DeleteFiles(std::string_view pattern) {
    RunOperation([&] {
        if (pattern.empty()) Fail(kBadFileName);
        if (int error = RemoveMatchingFiles(pattern)) Fail(error);
    });
}

void RenameFile(std::string_view oldName, std::string_view newName) {
    RunOperation([&] {
        CheckFileName(oldName);
        CheckFileName(newName);
        std::string from = ResolvePath(oldName);
        std::string to = ResolvePath(newName);
        struct stat source {};
        struct stat status {};
        if (lstat(from.c_str(), &source) != 0) FailFor(errno, from);
        if (lstat(to.c_str(), &status) == 0) Fail(kFileAlreadyExists);
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
        // A file system without the no-replace rename: the check above stands in.
        if (errno == EINVAL && rename(from.c_str(), to.c_str()) == 0) return;
        // Onto another file system (a folder that is a link to another disk):
        // a plain file moves as a copy and a delete.
        if (errno == EXDEV && S_ISREG(source.st_mode)) {
            if (int failed = MoveByCopy(from, to, source.st_mode & 07777)) FailFor(failed, to);
            return;
        }
        FailFor(errno, to);
    });
}

void ChangeFolder(std::string_view path) {
    RunOperation([&] {
        if (path.empty()) Fail(kPathNotFound);
        bool climbsAboveRoot = false;
        std::string folder = ResolvePath(path, &climbsAboveRoot);
        if (climbsAboveRoot) Fail(kPathNotFound);  // Linux stays at the root, a PC refuses
        const std::string byName = AbsoluteByName(folder);
        if (chdir(folder.c_str()) != 0) {
            Fail(errno == ENOENT || errno == ENOTDIR ? kPathNotFound : ErrorForErrno(errno, folder));
        }
        // Kept for the programs this one starts too, so that ".." leads back
        // the way the folder was reached.
        setenv("PWD", byName.c_str(), 1);
    });
}

void MakeFolder(std::string_view path) {
    RunOperation([&] {
        CheckFileName(path);
        std::string folder = ResolvePath(path);
        if (mkdir(folder.c_str(), 0777) != 0) {
            if (errno == EEXIST) Fail(kPathFileAccessError);
            Fail(errno == ENOENT ? kPathNotFound : ErrorForErrno(errno, folder));
        }
    });
}

}  // namespace tarvelin
