// Time from exec to the first drawn frame of a program that reports it through MV_FRAME_REPORT
// (the game, or the bare window beside it as the floor):
//   mv_startup_time [--runs N] -- PROGRAM [ARGS...]
// Each run starts the program in a fresh temporary home (its settings and progress land there),
// waits for the report file to appear, then ends the program; prints the fastest, median and
// slowest run in milliseconds.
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
#include <string>
#include <thread>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: mv_startup_time [--runs N] -- PROGRAM [ARGS...]\n");
    return 2;
}

// Milliseconds from exec to the report, or a negative number when the program never drew.
double one_run(char** command, const std::filesystem::path& home) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string report = (home / "first_frame.json").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        setenv("MV_FRAME_REPORT", report.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        execvp(command[0], command);
        _exit(127);
    }
    double ms = -1;
    struct stat info {};
    for (;;) {
        if (stat(report.c_str(), &info) == 0) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
            break;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return -1;  // ended without drawing
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        } else {
            return usage();
        }
    }
    if (i >= argc)
        return usage();
    char** command = argv + i;
    char folder[] = "/tmp/mv_startup_time_XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::filesystem::path home = std::filesystem::path(folder) / "home";

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = one_run(command, home);
        if (ms < 0) {
            std::fprintf(stderr, "%s drew no frame\n", command[0]);
            std::filesystem::remove_all(folder);
            return 1;
        }
        times.push_back(ms);
    }
    std::filesystem::remove_all(folder);
    std::sort(times.begin(), times.end());
    std::printf(
        "%s: first frame after %.1f ms (fastest), %.1f ms (median), %.1f ms (slowest) of %d runs\n",
        command[0], times.front(), times[times.size() / 2], times.back(), runs);
    return 0;
}
