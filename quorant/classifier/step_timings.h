// Where a training's time goes: the wall time summed per step, printed on standard error
// when the environment sets MINERS_CLASSIFY_TIMINGS, so that a bench can tell the steps
// apart without a profiler. Off, it costs one clock read per step.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace quorant::classifier {

class StepTimings {
public:
    using Clock = std::chrono::steady_clock;

    // Adds the time since `from` to the step and answers now, to start the next step from.
    Clock::time_point add(const char* step, Clock::time_point from) {
        Clock::time_point now = Clock::now();
        addSeconds(step, std::chrono::duration<double>(now - from).count());
        return now;
    }

    void addSeconds(const char* step, double seconds) {
        for (auto& [name, total] : steps_) {
            if (std::strcmp(name, step) == 0) {
                total += seconds;
                return;
            }
        }
        steps_.emplace_back(step, seconds);
    }

    // One line per step, in the order the steps first came, when the environment asks.
    void print() const {
        const char* wanted = std::getenv("MINERS_CLASSIFY_TIMINGS");
        if (wanted == nullptr || *wanted == '\0') return;
        for (const auto& [name, total] : steps_) {
            std::fprintf(stderr, "classifier training: %-28s %9.3f s\n", name, total);
        }
    }

private:
    std::vector<std::pair<const char*, double>> steps_;  // step names are literals
};

}  // namespace quorant::classifier
