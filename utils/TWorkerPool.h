#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// Runs requests in worker processes of our own, so that a fault while decoding an untrusted
// file ends one worker, not the program. A worker is the pool's program (the running one by
// default) started with WorkerOption; it answers one request at a time over a socket (on Windows
// a pair of pipes) and holds nothing between requests worth keeping. Workers are started when a
// request finds none idle and ended when the work is done (EndIdle) or abandoned; on Linux the
// first is a launcher that forks the others, so that they skip the program's start, and it ends
// with the last of them. A worker that
// crashes, aborts, is killed or outruns its CPU time makes its request fail with TStopped; the
// next request gets a fresh one.
//
// Messages are a type byte and bytes, and may carry one shared-memory file (the bitmaps that
// come back without a copy). Between a request and its answer the worker may ask the program
// for something (its decode budget): those messages go to the asker given to Run.
class TWorkerPool
{
public:
    // The first argument that makes the program a worker.
    static constexpr const char* WorkerOption = "--decode-worker";

    struct TMessage
    {
        char Type = 0;
        std::string Bytes;
        int SharedMemory = -1; // a file descriptor (Windows: a handle's value) owned by the receiver, or -1
    };
    // The worker stopped before it answered.
    class TStopped : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };
    // Answers a worker's message that is not the answer; its reply goes back to the worker.
    using TAsker = std::function<TMessage(const TMessage& asked)>;

    // program: the executable to start ("" for the running one).
    explicit TWorkerPool(std::string program = {});
    // Ends every worker, busy or not.
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    // Sends `request` (its type is the caller's) to an idle worker, or a new one, and waits on
    // the calling thread for the message of type `answer`. Safe from several threads at once.
    // Raises TStopped when the worker stopped, std::runtime_error when none could be started.
    TMessage Run(const TMessage& request, char answer, const TAsker& asker = {});
    // Ends the workers busy now; their Run calls raise TStopped.
    void AbandonRunning();
    // Ends the idle workers.
    void EndIdle();
    // Ends every worker, busy or idle, and takes no more work: later Run calls raise TStopped.
    // For the program's end, so that no job waits for a worker.
    void EndAll();
    // Process ids of the workers busy now.
    std::vector<int> Running() const;

    // The worker's side, from main(): serves requests on the connection the program handed over
    // until it closes. `serve` answers a request; `ask` sends a message to the program and waits
    // for its reply, for use inside serve. Returns the process's exit code.
    using TServe = std::function<TMessage(const TMessage& request)>;
    static int Serve(const TServe& serve);
    static TMessage Ask(const TMessage& message);
    // The worker's side: the CPU time the request in hand may still take; past it the worker is
    // ended (a decoder caught in a loop): by the kernel on Linux, by a watch of its own CPU time
    // on Windows.
    static void LimitCpuTime(int seconds);

private:
    class TWorker;
    std::unique_ptr<TWorker> Take();
    void Give(std::unique_ptr<TWorker> worker);

    const std::string FProgram;
    mutable std::mutex FLock;
    std::vector<std::unique_ptr<TWorker>> FIdle;
    std::vector<TWorker*> FBusy;
    bool FEnded = false;
};
