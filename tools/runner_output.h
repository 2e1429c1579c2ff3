// What a run of orlaq-sim shows as it goes on standard error: the problems
// it reports, counted by their lines, and the progress line of a long run.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>

namespace orlaq {

// Passes what is written on to a stream, counting its lines; each whole
// line also goes to onLine when one is set.
class LineCounter : public std::streambuf {
public:
    explicit LineCounter(std::streambuf* to, std::function<void(const std::string&)> onLine = nullptr)
        : to_(to), onLine_(std::move(onLine)) {}
    long lines = 0;

protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        take((char)c);
        return to_ ? to_->sputc((char)c) : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; i++) take(s[i]);
        return to_ ? to_->sputn(s, n) : n;
    }
    int sync() override { return to_ ? to_->pubsync() : 0; }

private:
    void take(char c) {
        if (c != '\n') {
            if (onLine_) partial_ += c;
            return;
        }
        lines++;
        if (onLine_) onLine_(partial_);
        partial_.clear();
    }
    std::streambuf* to_;
    std::function<void(const std::string&)> onLine_;
    std::string partial_;
};

// The progress line of a long run, shown on standard error while it is a
// terminal: the simulated time and how much faster than real time it runs.
class Progress {
public:
    Progress(std::ostream& err, std::chrono::steady_clock::time_point start, double until)
        : err_(err), start_(start), until_(until), on_(&err == &std::cerr && isatty(2)) {}
    void show(double simt) {
        if (!on_) return;
        auto now = std::chrono::steady_clock::now();
        double wall = std::chrono::duration<double>(now - start_).count();
        if (wall < 1.0 || std::chrono::duration<double>(now - last_).count() < 0.25) return;
        last_ = now;
        char line[128];
        snprintf(line, sizeof line, "\rorlaq-sim: %.1f of %.1f s simulated, %.1f times real time ", simt, until_,
                 simt / wall);
        err_ << line << std::flush;
        shown_ = true;
    }
    void clear() {
        if (shown_) err_ << "\r" << std::string(72, ' ') << "\r" << std::flush;
        shown_ = false;
    }

private:
    std::ostream& err_;
    std::chrono::steady_clock::time_point start_, last_{};
    double until_;
    bool on_, shown_ = false;
};

}  // namespace orlaq
