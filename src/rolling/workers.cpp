#include "rolling/workers.h"

#include <algorithm>
#include <cstdint>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <process.h>
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

#include "maths/fp_state.h"

namespace kestrova {
namespace {

struct Worker {
    void (*task)(void*, int);
    void* context;
    int index;
};

// A started thread computes in the library's floating-point state, as the
// calling thread does inside the export, so that every worker gives the
// bits the caller would.
void RunTask(void* argument) {
    const Worker& worker = *static_cast<const Worker*>(argument);
    const maths::FloatingPointScope scope;
    worker.task(worker.context, worker.index);
}

#ifdef _WIN32

using ThreadHandle = HANDLE;

unsigned __stdcall ThreadMain(void* argument) {
    RunTask(argument);
    return 0;
}

// _beginthreadex rather than CreateThread: the thread uses the C runtime.
bool Start(ThreadHandle& handle, Worker& worker) {
    // The reservation flag makes the size an address space limit; without it the whole stack would
    // be committed at once.
    const std::uintptr_t started =
        _beginthreadex(nullptr, kWorkerStackBytes, ThreadMain, &worker, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    handle = reinterpret_cast<HANDLE>(started);
    return started != 0;
}

void Join(ThreadHandle handle) {
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
}

#else

using ThreadHandle = pthread_t;

void* ThreadMain(void* argument) {
    RunTask(argument);
    return nullptr;
}

bool Start(ThreadHandle& handle, Worker& worker) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // A refused stack size counts as a failed start, so no task runs on a stack of the default
    // size.
    const bool started = pthread_attr_setstacksize(&attributes, kWorkerStackBytes) == 0 &&
                         pthread_create(&handle, &attributes, ThreadMain, &worker) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

void Join(ThreadHandle handle) { pthread_join(handle, nullptr); }

#endif

}  // namespace

int AvailableProcessors() {
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    // Windows reports success with a zero mask when the process spans several processor groups,
    // hence the second test.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        int count = 0;
        // Each step clears the lowest set bit: 1011, 1010, 1000, 0 counts 3.
        for (; process != 0; process &= process - 1) ++count;
        return count;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return std::max(1, static_cast<int>(info.dwNumberOfProcessors));
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
#endif
}

namespace {

// Workers `from` ... workers - 1 on started threads, worker 0 on the
// calling thread when from is 1.
int Run(int workers, int from, void (*task)(void* context, int worker), void* context) {
    workers = std::clamp(workers, 1, kMaxWorkers);
    Worker slots[kMaxWorkers];
    ThreadHandle handles[kMaxWorkers];
    bool started[kMaxWorkers] = {};
    int ran = from;
    for (int w = from; w < workers; ++w) {
        slots[w] = Worker{task, context, w};
        started[w] = Start(handles[w], slots[w]);
        ran += started[w] ? 1 : 0;
    }
    if (from == 1) task(context, 0);
    for (int w = from; w < workers; ++w)
        if (started[w]) Join(handles[w]);
    return ran;
}

}  // namespace

int RunWorkers(int workers, void (*task)(void* context, int worker), void* context) {
    return Run(workers, 1, task, context);
}

int RunWorkersOnThreads(int workers, void (*task)(void* context, int worker), void* context) {
    return Run(workers, 0, task, context);
}

}  // namespace kestrova
