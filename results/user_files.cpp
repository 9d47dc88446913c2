// SPDX-License-Identifier: GPL-3.0-or-later
// Our own files beside a user's history file, each written whole or not at all.
#include "results/user_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/paths.h"

namespace tarvelin {
namespace {

// A file of ours is a few kilobytes; anything far larger is not ours.
constexpr size_t kLargestFile = 1 << 20;

std::string ProblemText(int errnoValue) {
    if (errnoValue == ENOSPC || errnoValue == EDQUOT) return "the disk is full";
    if (errnoValue == EACCES || errnoValue == EPERM || errnoValue == EROFS) return "the folder cannot be written";
    return std::strerror(errnoValue);
}

int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

}  // namespace

std::string CompanionFileName(std::string_view historyFileName, std::string_view extension) {
    // Named as the history file is spelt on the disk, whatever the case it was chosen in.
    std::string name = ResolvePath(historyFileName);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    name += '.';
    name += extension;
    return ResolvePath(name);
}

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string_view> TabFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t at = line.find('\t');
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return fields;
        line.remove_prefix(at + 1);
    }
}

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
    const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
        if (text.size() > kLargestFile) break;
    }
    close(fd);
    return text;
}

std::string ReplaceWholeFile(const std::string& fileName, std::string_view text) {
    const std::string scratch = fileName + "~";
    // A scratch file left by a run that was killed is ours to write over; a link
    // in its place is removed, never written through.
    unlink(scratch.c_str());
    const int fd = open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return ProblemText(errno);
    int failed = WriteAll(fd, text);
    if (failed == 0 && fsync(fd) != 0) failed = errno;
    if (close(fd) != 0 && failed == 0) failed = errno;
    if (failed == 0 && std::rename(scratch.c_str(), fileName.c_str()) != 0) failed = errno;
    if (failed != 0) {
        unlink(scratch.c_str());
        return ProblemText(failed);
    }
    // The new name reaches the disk too.
    const int folder = open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return {};
}

}  // namespace tarvelin
