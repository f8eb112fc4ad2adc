// Time from exec to the first drawn frame of a program that reports it through MV_FRAME_REPORT
// (the game, or the bare window beside it as the floor):
//   mv_startup_time [--runs N] [--floor "FLOOR [ARGS...]"] [--keep-home] -- PROGRAM [ARGS...]
// Each run starts the program in a fresh temporary home (its settings and progress land there),
// waits for the report file to appear, then ends the program; prints the fastest, median and
// slowest run in milliseconds. With --floor, the floor program runs before the program in every
// round, so both meet the same machine load, and the ratio of the medians is printed too. With
// --keep-home, each program keeps its home from run to run: the first run is a first start, the
// others find the files it left (a returning player).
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: mv_startup_time [--runs N] [--floor \"FLOOR [ARGS...]\"] [--keep-home] "
                 "-- PROGRAM [ARGS...]\n");
    return 2;
}

// Milliseconds from exec to the report, or a negative number when the program never drew.
double one_run(char* const* command, const std::filesystem::path& home, bool keep_home) {
    if (!keep_home)
        std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::string report = (home / "first_frame.json").string();
    std::filesystem::remove(report);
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

struct Program {
    std::vector<std::string> words;
    std::vector<char*> argv;
    std::vector<double> times;

    void finish_argv() {
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
    }
    double median() const {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    void print() const {
        std::vector<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "%s: first frame after %.1f ms (fastest), %.1f ms (median), %.1f ms (slowest) of %zu "
            "runs\n",
            words[0].c_str(), sorted.front(), median(), sorted.back(), sorted.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    bool keep_home = false;
    Program base, program;
    int i = 1;
    for (; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--floor") && i + 1 < argc) {
            std::istringstream words(argv[++i]);
            for (std::string word; words >> word;)
                base.words.push_back(word);
        } else if (!std::strcmp(argv[i], "--keep-home")) {
            keep_home = true;
        } else if (!std::strcmp(argv[i], "--")) {
            ++i;
            break;
        } else {
            return usage();
        }
    }
    if (i >= argc)
        return usage();
    program.words.assign(argv + i, argv + argc);
    program.finish_argv();
    base.finish_argv();
    std::vector<Program*> programs;
    if (!base.words.empty())
        programs.push_back(&base);
    programs.push_back(&program);

    char folder[] = "/tmp/mv_startup_time_XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    for (int run = 0; run < runs; ++run) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::filesystem::path home =
                std::filesystem::path(folder) / ("home" + std::to_string(p));
            const double ms = one_run(programs[p]->argv.data(), home, keep_home);
            if (ms < 0) {
                std::fprintf(stderr, "%s drew no frame\n", programs[p]->words[0].c_str());
                std::filesystem::remove_all(folder);
                return 1;
            }
            programs[p]->times.push_back(ms);
        }
    }
    std::filesystem::remove_all(folder);
    for (const Program* p : programs)
        p->print();
    if (!base.words.empty())
        std::printf("ratio of the medians: %.2f\n", program.median() / base.median());
    return 0;
}
