// Real processes in kernel tests: the built program started many at once, waits with a bound,
// and the counts of the long runs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

#include "tests/support/launcher_run.h"

namespace process_test {

// TESS_LONG_TESTS=1 in the environment runs the stress tests at their full counts; by default
// they are scaled to a few seconds.
inline int count(int quick, int full) { return std::getenv("TESS_LONG_TESTS") ? full : quick; }

// Starts the program headless once for each argument list, all at the same instant: every
// child waits at a gate until all are forked, then execs. stdin and stdout are /dev/null,
// stderr goes to /dev/null too. A pid is -1 where a start failed.
inline std::vector<pid_t> start_together(const std::vector<std::vector<std::string>>& runs)
{
    const std::string binary = launcher_test::launcher_binary();
    std::vector<pid_t> pids;
    int gate[2];
    if (pipe(gate) != 0)
        return std::vector<pid_t>(runs.size(), -1);
    for (const std::vector<std::string>& args : runs) {
        std::vector<std::string> all = {binary, "--display", "headless"};
        all.insert(all.end(), args.begin(), args.end());
        pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1);   // returns when the parent closes the gate
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        pids.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    return pids;
}

// The exit status of pid (128 + signal when one ended it); after the bound it is killed and
// the result is -1.
inline int wait_bounded(pid_t pid, std::chrono::milliseconds bound = std::chrono::seconds(30))
{
    if (pid <= 0)
        return -1;   // no process: and waitpid or kill of -1 would reach others
    const auto give_up = std::chrono::steady_clock::now() + bound;
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (done < 0)
            return -1;
        if (std::chrono::steady_clock::now() >= give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A child process that stops where its body calls hold(ok): the constructor returns once it
// is there, and the child goes on from there to its end when let go.
class HeldChild {
public:
    using Hold = std::function<void(bool ok)>;
    explicit HeldChild(const std::function<void(const Hold&)>& body)
    {
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            close(go[1]);
            body([&](bool ok) {
                char c = ok ? 'y' : 'n';
                (void)!write(ready[1], &c, 1);
                (void)!read(go[0], &c, 1);
            });
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        m_release = go[1];
        EXPECT_GT(m_pid, 0);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1) << "the child ended before it got to hold()";
        m_held_ok = c == 'y';
        close(ready[0]);
    }
    ~HeldChild() { let_go(); }
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    bool held_ok() const { return m_held_ok; }   // what the body passed to hold()
    // Lets the child go on and waits for its end.
    void let_go()
    {
        go_on();
        if (m_pid > 0)
            waitpid(std::exchange(m_pid, -1), nullptr, 0);
    }
    // Lets the child go on, while the test goes on too.
    void go_on()
    {
        if (m_release >= 0)
            close(std::exchange(m_release, -1));
    }
    // Ends the child where it stands, as a crash would.
    void kill_hard()
    {
        if (m_pid > 0) {   // kill or waitpid of -1 would reach others
            kill(m_pid, SIGKILL);
            waitpid(std::exchange(m_pid, -1), nullptr, 0);
        }
        let_go();
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held_ok = false;
};

// A child process that holds flock(LOCK_EX) on a file until let go.
class LockHolder {
public:
    explicit LockHolder(const std::string& lock_path)
        : m_child([&](const HeldChild::Hold& hold) {
              const int fd = open(lock_path.c_str(), O_RDWR | O_CREAT, 0600);
              hold(fd >= 0 && flock(fd, LOCK_EX) == 0);
          })
    {
        EXPECT_TRUE(m_child.held_ok()) << "no lock on " << lock_path;
    }
    void let_go() { m_child.let_go(); }

private:
    HeldChild m_child;
};

}  // namespace process_test
