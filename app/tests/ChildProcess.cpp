/*
 * Spawns a program with its standard output on a pipe, and collects the finished lines in a list
 * that a reader thread fills and the query methods read under one lock. The process id also serves
 * as state: it is positive from a successful spawn until Wait has reaped the child, and from then
 * on the stored exit code answers.
 */
#include "ChildProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

extern char** environ;

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    int fds[2];
    // Without a pipe the members keep their defaults: started() is false, Wait returns -1 and
    // there is no thread to join.
    if (pipe(fds) != 0) return;
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), arguments.begin(), arguments.end());
    // The pointers are taken only once argText is complete, because a later insertion could move
    // the strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& text : argText) argv.push_back(text.data());
    argv.push_back(nullptr);
    // This process's environment with each given entry in place of the one of the same name; a
    // bare "NAME" leaves that variable out.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> envText;
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = nameOf(*entry);
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& given) { return nameOf(given) == name; }))
            envText.emplace_back(*entry);
    }
    for (const std::string& given : environment)
        if (given.find('=') != std::string::npos) envText.push_back(given);
    std::vector<char*> envp;
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or the reader would never see end of file and joining it
    // would hang. After a failed spawn this ends the reader at once.
    close(fds[1]);
    out_ = fds[0];
    reader_ = std::thread([this] {
        std::string pending;
        char buffer[512];
        for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;) {
            pending.append(buffer, static_cast<std::size_t>(n));
            // A read may stop inside a line, so the rest stays in pending: "a\nb" followed by
            // "c\n" gives "a" and "bc".
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
                std::lock_guard<std::mutex> guard(lock_);
                lines_.push_back(pending.substr(0, end));
            }
        }
    });
}

ChildProcess::~ChildProcess() {
    Stop();
    if (reader_.joinable()) reader_.join();
    if (out_ >= 0) close(out_);
}

int ChildProcess::Wait() {
    if (pid_ > 0) {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Clearing the id keeps a later Stop from signalling a reaped process and makes a second
        // Wait return the stored code.
        pid_ = -1;
        exited_ = true;
        if (WIFEXITED(status))
            exitCode_ = WEXITSTATUS(status);
        else
            exitCode_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : -1;
        // Once the reader is joined, lines_ holds every complete line the program wrote.
        if (reader_.joinable()) reader_.join();
    }
    return exitCode_;
}

int ChildProcess::Stop() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    return Wait();
}

std::string ChildProcess::WaitFor(const std::string& label, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // With label "port", the line "port: 8080" matches at position 0 and yields "8080".
            // The lock is released before the sleep so that the reader can add lines.
            for (const std::string& line : lines_)
                if (line.rfind(label + ": ", 0) == 0) return line.substr(label.size() + 2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

std::vector<std::string> ChildProcess::lines() {
    std::lock_guard<std::mutex> guard(lock_);
    return lines_;
}

bool ChildProcess::HasLine(const std::string& line) {
    std::lock_guard<std::mutex> guard(lock_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}
