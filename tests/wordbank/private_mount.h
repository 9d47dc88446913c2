// File systems mounted for one test: in a mount namespace of the test process's
// own, so that they go with the process however the test ends. Needs the right
// to mount (root, or an unprivileged user namespace); a test skips without it.
#pragma once

#include <sched.h>
#include <sys/mount.h>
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
    ~TestMount() {
        if (mounted) umount2(folder.c_str(), MNT_DETACH);
    }
};

// A tmpfs of `kilobytes` on `folder`, or read-only; `inodes` limits its files
// and folders (0: the default).
inline bool MountTmpfs(TestMount& into, const std::string& folder, int kilobytes, bool readOnly = false,
                       int inodes = 0) {
    into.folder = folder;
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (inodes > 0) options += ",nr_inodes=" + std::to_string(inodes);
    into.mounted = EnterPrivateMounts() &&
                   mount("tarvelin-test", folder.c_str(), "tmpfs", readOnly ? MS_RDONLY : 0, options.c_str()) == 0;
    return into.mounted;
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
