// What a program's frame loop costs, for the game beside a bare SDL2 + GLES window:
//   mv_frame_cost [--runs N] [--idle SECONDS] [--measure SECONDS] -- PROGRAM [ARGS...]
// Each run starts the program in a fresh temporary home, and measures
//   exec -> first frame   until the program writes its MV_FRAME_REPORT file,
//   CPU per idle frame    user + system time of all its threads over --measure seconds after
//                         --idle seconds of rest, per frame at the display's 60 Hz,
//   peak RSS              VmHWM just before the close,
//   close -> gone         SIGTERM (SDL turns it into a close request) until the process ends.
// Prints the median of each over the runs.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int usage() {
    std::fprintf(stderr,
                 "usage: mv_frame_cost [--runs N] [--idle S] [--measure S] -- PROGRAM [ARGS...]\n");
    return 2;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// User plus system CPU of every thread of `pid` so far, in milliseconds.
double cpu_ms(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14)
            utime = std::atof(field.c_str());
        if (i == 15) {
            stime = std::atof(field.c_str());
            break;
        }
    }
    return (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Peak resident set of `pid` in MiB.
double peak_rss_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

struct Run {
    double first_frame = -1, cpu_per_frame = 0, rss = 0, close = 0;
};

Run one_run(char** command, const std::filesystem::path& home, double idle_s, double measure_s) {
    Run r;
    std::filesystem::create_directories(home);
    const std::filesystem::path report = home / "first_frame.txt";
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("MV_FRAME_REPORT", report.c_str(), 1);
        execvp(command[0], command);
        _exit(127);
    }
    if (pid < 0)
        return r;
    int status = 0;
    while (!std::filesystem::exists(report) && ms_since(start) < 20000) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return r;  // it ended without drawing
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    r.first_frame = ms_since(start);
    std::this_thread::sleep_for(std::chrono::duration<double>(idle_s));
    const double cpu_before = cpu_ms(pid);
    const Clock::time_point measured = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(measure_s));
    const double cpu = cpu_ms(pid) - cpu_before;
    const double seconds = ms_since(measured) / 1000.0;
    r.cpu_per_frame = cpu / (seconds * 60.0);
    r.rss = peak_rss_mib(pid);
    const Clock::time_point closing = Clock::now();
    kill(pid, SIGTERM);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (ms_since(closing) > 10000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    r.close = ms_since(closing);
    return r;
}

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    double idle = 2.0, measure = 4.0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const bool has_value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--runs") && has_value)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--idle") && has_value)
            idle = std::max(0.0, std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--measure") && has_value)
            measure = std::max(0.5, std::atof(argv[++i]));
        else
            return usage();
    }
    if (i + 1 >= argc)
        return usage();
    char** command = argv + i + 1;
    char pattern[] = "/tmp/mv_frame_cost_XXXXXX";
    const char* base = mkdtemp(pattern);
    if (!base)
        return 1;
    std::vector<double> first, cpu, rss, close;
    for (int run = 0; run < runs; ++run) {
        const Run r =
            one_run(command, std::filesystem::path(base) / std::to_string(run), idle, measure);
        if (r.first_frame < 0) {
            std::fprintf(stderr, "%s never drew a frame\n", command[0]);
            std::filesystem::remove_all(base);
            return 1;
        }
        first.push_back(r.first_frame);
        cpu.push_back(r.cpu_per_frame);
        rss.push_back(r.rss);
        close.push_back(r.close);
    }
    std::filesystem::remove_all(base);
    std::printf(
        "%s: exec->first frame %.0f ms, CPU per idle frame %.2f ms, peak RSS %.0f MiB, close->gone "
        "%.0f ms"
        " (median of %d)\n",
        std::filesystem::path(command[0]).filename().c_str(), median(first), median(cpu),
        median(rss), median(close), runs);
    return 0;
}
