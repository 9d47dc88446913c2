// SPDX-License-Identifier: GPL-3.0-or-later
// File systems mounted for one test: in a mount namespace of the test process's
// own, so that they go with the process however the test ends. Needs the right
// to mount (root, or an unprivileged user namespace); a test skips without it.
#pragma once

#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace tarvelin {

// Enters a mount namespace of this process's own; false when that is not allowed.
inline bool EnterPrivateMounts() {
    static bool entered = false;
    if (entered) return true;
    if (unshare(CLONE_NEWNS) != 0) {
        // Without root: a user namespace in which this user is root.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    entered = true;
    return true;
}

// A file system mounted on a folder for the life of the record.
struct TestMount {
    std::string folder;
    bool mounted = false;
    long long bytes = 0;  // the size chosen for a tmpfs
    ~TestMount() {
        if (mounted) umount2(folder.c_str(), MNT_DETACH);
    }
};

// A tmpfs of `kilobytes` on `folder`, or read-only; `inodes` limits its files
// and folders (0: the default); `flags` adds mount flags (MS_NOEXEC).
inline bool MountTmpfs(TestMount& into, const std::string& folder, int kilobytes, bool readOnly = false, int inodes = 0,
                       unsigned long flags = 0) {
    into.folder = folder;
    into.bytes = static_cast<long long>(kilobytes) * 1024;
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (inodes > 0) options += ",nr_inodes=" + std::to_string(inodes);
    into.mounted = EnterPrivateMounts() && mount("tarvelin-test", folder.c_str(), "tmpfs",
                                                 (readOnly ? MS_RDONLY : 0) | flags, options.c_str()) == 0;
    return into.mounted;
}

// True only when `path` lies on the tmpfs that `disk` mounted, no larger than
// chosen: what a test fills must be that disk, never the one the suite runs on.
inline bool IsOnTestTmpfs(const TestMount& disk, const std::string& path) {
    struct stat mountPoint {};
    struct stat target {};
    struct statfs system {};
    if (!disk.mounted || disk.bytes <= 0) return false;
    if (stat(disk.folder.c_str(), &mountPoint) != 0 || stat(path.c_str(), &target) != 0) return false;
    if (statfs(path.c_str(), &system) != 0 || system.f_type != TMPFS_MAGIC) return false;
    return target.st_dev == mountPoint.st_dev &&
           static_cast<long long>(system.f_blocks) * static_cast<long long>(system.f_bsize) <= disk.bytes;
}

// A mounted file system made read-only from now on.
inline bool RemountReadOnly(const TestMount& mounted) {
    return mount(nullptr, mounted.folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// `folder` itself again, read-only.
inline bool MountReadOnly(TestMount& into, const std::string& folder) {
    into.folder = folder;
    into.mounted = EnterPrivateMounts() && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (into.mounted && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return false;
    }
    return into.mounted;
}

}  // namespace tarvelin
