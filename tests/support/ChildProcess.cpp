#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "support/FileSizeLimit.h"

extern char** environ;

namespace {
std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }
} // namespace

std::vector<std::string> CurrentEnvironment(std::initializer_list<std::string_view> without,
                                            std::initializer_list<std::string> with) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view name = NameOf(*e);
        const bool dropped = std::ranges::find(without, name) != without.end() ||
                             std::ranges::any_of(with, [&](const std::string& w) { return NameOf(w) == name; });
        if (!dropped) env.emplace_back(*e);
    }
    env.insert(env.end(), with.begin(), with.end());
    return env;
}

ChildOutput RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, const ChildLimits& limits) {
    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    ChildOutput result;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return result;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);   // the copies lose O_CLOEXEC; the originals close at exec
        dup2(err[1], STDERR_FILENO);
        std::optional<FileSizeLimit> fileSize;   // the limit and the ignored SIGXFSZ last through exec
        if (limits.fileSize != RLIM_INFINITY) fileSize.emplace(limits.fileSize);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(out[0]);
        close(err[0]);
        return result;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = limits.time ? Clock::now() + *limits.time : Clock::time_point::max();
    auto outOfTime = [&] {
        if (Clock::now() < deadline) return false;
        kill(pid, SIGKILL);
        result.timedOut = true;
        return true;
    };
    // Both pipes are read as they fill, so a child that writes much to one never blocks on it.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&result.out, &result.errors};
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && !outOfTime()) {
        int pollMs = -1;
        if (limits.time) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            pollMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        if (poll(fds, 2, pollMs) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;   // poll passes over it from now on
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);

    // A child that closed its outputs may still be running.
    int status = 0;
    pid_t reaped = 0;
    while (!result.timedOut && (reaped = waitpid(pid, &status, limits.time ? WNOHANG : 0)) <= 0) {
        if (reaped < 0 && errno != EINTR) return result;
        if (!outOfTime() && reaped == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (reaped != pid) waitpid(pid, &status, 0);
    if (!result.timedOut && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}
