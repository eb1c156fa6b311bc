// The threads of a rolling call: started and joined inside the call, each
// with a stack of its own and nothing else.
#pragma once

namespace kestrova {

// Most threads one rolling call runs on, the calling thread included. It
// bounds the address space a call reserves for stacks (kWorkerStackBytes
// each), which matters in a 32-bit host.
inline constexpr int kMaxWorkers = 32;

// Stack reserved for each started thread: a window's copies and working
// storage (about 200 KB) and the layer routines' own frames. 1 MiB in a
// 32-bit process, where 32 stacks must find room in its address space, four
// times what a window needs; 4 MiB elsewhere, with room to spare for
// instrumented builds.
inline constexpr unsigned kWorkerStackBytes = sizeof(void*) == 4 ? 1u << 20 : 4u << 20;

// Processors this process may run on (its affinity where the system has
// one), at least 1.
int AvailableProcessors();

// Runs task(context, w) for w = 0 ... workers - 1: worker 0 on the calling
// thread, every other on a thread started here; returns when all of them
// have finished. A thread that cannot be started is skipped, so the tasks
// must take their work from a counter in the context: the workers that run
// then do it all. Returns the number of workers that ran.
int RunWorkers(int workers, void (*task)(void* context, int worker), void* context);

// As RunWorkers, but every worker w = 0 ... workers - 1 on a thread started
// here while the calling thread waits: for tasks that need more stack than
// a caller may have. Returns the number of workers that ran; 0 when no
// thread could be started, and the caller then has all the work to do.
int RunWorkersOnThreads(int workers, void (*task)(void* context, int worker), void* context);

}  // namespace kestrova
