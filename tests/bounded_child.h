#pragma once
// A piece of work run in a child process under a memory bound, with the resident memory it
// added at its peak and the processor time it took: what a hostile file costs a reader,
// measured without the test program's own memory and without risking the test program. The
// processor's time, not the clock's: tests side by side on a loaded machine stretch the
// latter many times over.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace bounded_child {

struct outcome
{
    std::string answer; // what the work returned, or what went wrong in the child
    long peak_kb = 0;   // resident memory the work added at its peak
    std::chrono::milliseconds took{0}; // user and system time of the child
};

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
inline long status_kb(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

// Runs `work` in a child bounded to `bound_kb` more resident memory than the test program
// holds (with the sanitizer), or to that much address space (without).
inline outcome run(const std::function<std::string()>& work, long bound_kb = 1024 * 1024)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {"geen pijp"};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts from here
        const long start_kb = status_kb("VmRSS");
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reserves terabytes of address space: watch the resident size instead.
        std::thread([start_kb, bound_kb] {
            for (;;) {
                std::ifstream statm("/proc/self/statm");
                long pages = 0, resident = 0;
                statm >> pages >> resident;
                if (resident * (sysconf(_SC_PAGESIZE) / 1024) - start_kb > bound_kb) _exit(3);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }).detach();
#else
        const rlimit bound{rlim_t(bound_kb) * 1024, rlim_t(bound_kb) * 1024};
        setrlimit(RLIMIT_AS, &bound);
#endif
        std::string answer;
        try {
            answer = work();
        } catch (const std::exception& e) {
            answer = std::string("uitzondering: ") + e.what();
        }
        answer = std::to_string(status_kb("VmHWM") - start_kb) + "\n" + answer;
        for (std::size_t done = 0; done < answer.size();) {
            const ssize_t n = write(pipe_fds[1], answer.data() + done, answer.size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    rusage used{};
    wait4(pid, &status, 0, &used);
    const auto ms = [](const timeval& t) {
        return std::chrono::milliseconds(t.tv_sec * 1000 + t.tv_usec / 1000);
    };
    const auto took = ms(used.ru_utime) + ms(used.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {"het kind eindigde met " + std::to_string(status) + " (geheugengrens?)", 0, took};
    const std::size_t line = answer.find('\n');
    return {answer.substr(line + 1), std::stol(answer.substr(0, line)), took};
}

} // namespace bounded_child
