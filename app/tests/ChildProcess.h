// ChildProcess: a program of the build run by a test as a user would run it, its standard output
// read line by line on a thread of its own (standard error is left as it is). Stopped with
// SIGTERM when the object ends, unless it ended by itself. POSIX only.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ChildProcess {
public:
    // `environment` entries ("NAME=value") replace or add to this process's environment; a bare
    // "NAME" removes that variable.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0 || exited_; }
    // Waits for the program to end (after its output closed); its exit code, -1 when it did not
    // start or ended by a signal other than the SIGTERM of Stop.
    int Wait();
    // SIGTERM, then Wait. Returns the exit code.
    int Stop();

    // The text after "<label>: " of the first line that has it; waits up to `seconds` for it.
    std::string WaitFor(const std::string& label, double seconds = 10);
    std::vector<std::string> lines();
    bool HasLine(const std::string& line);

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    int exitCode_ = -1;
    std::thread reader_;
    std::mutex lock_;
    std::vector<std::string> lines_;
};
