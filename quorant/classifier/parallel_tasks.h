// Independent tasks of one training run on worker threads while the calling thread watches:
// it hands a cancel request on and reports progress, so that both reach the caller's monitor
// while every worker is busy.
#pragma once

#include <functional>

namespace quorant::classifier {

// The message of miners::TrainingCancelled, thrown when the caller's monitor stopped tasks.
inline constexpr const char* cancelledTraining = "training cancelled";

// The training's thread count: QUORANT_THREADS, else the machine's cores.
int trainingThreads();

// Runs task(0) .. task(count - 1) on at most `threads` workers, which claim the tasks in
// order. First and then about every 50 ms, the calling thread runs watch(), which answers
// whether to stop: no task starts after that. Answers false once every worker has ended when the
// watch stopped them, whatever the tasks threw then; else rethrows the exception of the
// lowest task that threw, or answers true.
bool runTasks(int count, int threads, const std::function<void(int)>& task,
              const std::function<bool()>& watch);

}  // namespace quorant::classifier
