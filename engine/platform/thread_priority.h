#pragma once
// Threads that work beside the frame loop without pushing it off its core.
//
// Where the CPU rasterises, the rasteriser's threads are woken by the frame
// loop's own flush, and a woken thread that has slept more than the loop
// takes the core from it at once: on two cores a frame loop with 3 ms of work
// was seen held off for 8.5 ms by them, and the frame took 13. A thread under
// Linux's batch policy is not run ahead of the thread that woke it, though it
// keeps its full share of the CPU: it still gets every idle moment and its
// turn when the loop sleeps between frames, so it finishes as soon as before.
// Elsewhere these do nothing and say so.
#include <string_view>

namespace engine {

// The calling thread yields to the threads it shares cores with when woken
// (and, by `niceness` steps, in its share of the CPU: 0 keeps it). False where
// the system has no such policy or refuses it.
bool RunThisThreadInBackground(int niceness = 0);

// The same for every thread of this process whose name begins with `prefix`
// (as the system names them: at most 15 characters); returns how many it set.
int RunThreadsInBackground(std::string_view prefix);

}  // namespace engine
