// The module's way of running an engine call: on a thread of its own, watched from the
// calling thread without the interpreter lock (engines.cpp holds the definitions).
#pragma once

#include <pybind11/pybind11.h>

#include <functional>
#include <mutex>

#include "miners/call_monitor.h"

// Takes an engine's queue, waiting without the interpreter lock and running the signal
// handlers meanwhile; raises what they raise.
std::unique_lock<std::timed_mutex> takeQueue(std::timed_mutex* queue);

// Runs the call on a thread of its own; every tenth of a second the waiting thread hands the
// monitor's progress to the callback (None: no callback) and runs the signal handlers. A
// KeyboardInterrupt asks the call to stop through the monitor, waits for it to end and is
// raised. The thread has always ended when this returns or raises.
bool runWatched(const std::function<bool()>& search, miners::CallMonitor* monitor,
                const pybind11::object& progress);
