// SPDX-License-Identifier: GPL-3.0-or-later
// A private sound server for the benchmarks and the sound tests: PulseAudio,
// or PipeWire with its server for PulseAudio clients, each with one null sink
// in the speaker output's own format (so its monitor gives back the very
// samples), under a runtime directory of its own (so the desktop's server, if
// any, is left alone), and stopped by its process group afterwards.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/hosted_pair.h"

namespace tarvelin::bench {

enum class ServerKind { PulseAudio, PipeWire };

constexpr const char* kNullSink = "module-null-sink sink_name=quiet rate=48000 channels=1 format=s16le";

struct SoundServer {
    pid_t group = 0;  // 0: not running
    std::string runtimeDir;
    std::string why;  // when it is not running
};

inline bool Installed(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs `command` through the shell with the server's runtime directory; its exit status.
inline int RunWithServer(const SoundServer& server, const std::string& command) {
    const std::string line = "XDG_RUNTIME_DIR=" + server.runtimeDir + " HOME=" + server.runtimeDir + " " + command;
    return std::system(line.c_str());
}

inline void StopSoundServer(SoundServer& server) {
    if (server.group > 0) {
        kill(-server.group, SIGTERM);
        int status = 0;
        waitpid(server.group, &status, 0);
        const double until = Now() + 2;
        while (kill(-server.group, 0) == 0 && Now() < until) usleep(20000);
        if (kill(-server.group, 0) == 0) kill(-server.group, SIGKILL);
    }
    server.group = 0;
    std::error_code ignored;
    if (!server.runtimeDir.empty()) std::filesystem::remove_all(server.runtimeDir, ignored);
}

// `suspendSeconds`: when PulseAudio suspends its idle sink (a desktop's setting
// is 5 s); below 0, never (the module not loaded, as on a minimal or
// system-wide server). PipeWire's session manager suspends after 5 s itself.
inline SoundServer StartSoundServer(ServerKind kind, int suspendSeconds = 1) {
    SoundServer server;
    const std::vector<const char*> needed =
        kind == ServerKind::PulseAudio
            ? std::vector<const char*>{"pulseaudio", "pactl"}
            : std::vector<const char*>{"pipewire", "pipewire-pulse", "wireplumber", "dbus-run-session", "pactl"};
    for (const char* program : needed) {
        if (!Installed(program)) {
            server.why = std::string(program) + " is not installed";
            return server;
        }
    }
    char dir[] = "/tmp/tarvelin-sound-server-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        server.why = "no runtime directory";
        return server;
    }
    server.runtimeDir = dir;
    // Made before the fork: the child only runs it.
    const std::string suspend = "module-suspend-on-idle timeout=" + std::to_string(suspendSeconds);
    std::vector<const char*> pulseaudio = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                           "--disallow-exit"};
    pulseaudio.insert(pulseaudio.end(), {"-L", "module-native-protocol-unix", "-L", kNullSink});
    if (suspendSeconds >= 0) pulseaudio.insert(pulseaudio.end(), {"-L", suspend.c_str()});
    pulseaudio.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        setenv("XDG_RUNTIME_DIR", dir, 1);
        setenv("HOME", dir, 1);
        if (freopen("/dev/null", "w", stdout) == nullptr || freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
        if (kind == ServerKind::PulseAudio) {
            execvp("pulseaudio", const_cast<char* const*>(pulseaudio.data()));
        } else {
            // WirePlumber links the streams; it needs a session bus.
            execlp("dbus-run-session", "dbus-run-session", "--", "sh", "-c",
                   "pipewire & sleep 0.3; wireplumber & pipewire-pulse & wait", static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    server.group = pid;
    const double until = Now() + 5;
    while (Now() < until && RunWithServer(server, "pactl info >/dev/null 2>&1") != 0) usleep(50000);
    if (RunWithServer(server, "pactl info >/dev/null 2>&1") != 0) {
        server.why = "the server did not answer";
        StopSoundServer(server);
        return server;
    }
    if (kind == ServerKind::PipeWire) {
        RunWithServer(server, std::string("pactl load-module ") + kNullSink + " >/dev/null 2>&1");
        RunWithServer(server, "pactl set-default-sink quiet >/dev/null 2>&1");
    }
    usleep(500000);  // the sink settles
    return server;
}

// The processes of the server (its process group), for their processor time.
inline std::vector<pid_t> ServerProcesses(const SoundServer& server) {
    std::vector<pid_t> pids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid > 0 && getpgid(pid) == server.group) pids.push_back(pid);
    }
    return pids;
}

// Context switches of the server's processes, voluntary and not: its wake-ups.
inline long long ServerSwitches(const SoundServer& server) {
    long long total = 0;
    for (pid_t pid : ServerProcesses(server)) total += Total(Switches(pid));
    return total;
}

inline double ServerCpuSeconds(const SoundServer& server) {
    double total = 0;
    for (pid_t pid : ServerProcesses(server)) total += std::max(0.0, CpuSeconds(pid));
    return total;
}

}  // namespace tarvelin::bench
