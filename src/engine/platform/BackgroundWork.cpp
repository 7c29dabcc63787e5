#include "platform/BackgroundWork.h"

#include "platform/Notifier.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvex {

namespace {

/// Keeps the work's messages for the calling thread's notifier; several
/// threads of the work may speak at once.
class DeferredNotifier : public Notifier {
public:
    void Inform(const std::string& text) override
    {
        const std::lock_guard lock(mutex_);
        messages_.push_back({false, 0, text});
    }
    bool Ask(const std::string&) override { return false; }
    void Trace(int line, const std::string& text) override
    {
        const std::lock_guard lock(mutex_);
        messages_.push_back({true, line, text});
    }

    /// Tells every kept message to `target`, in the order they came.
    void PassOn(Notifier& target)
    {
        for (const Message& message : messages_) {
            if (message.trace)
                target.Trace(message.line, message.text);
            else
                target.Inform(message.text);
        }
        messages_.clear();
    }

private:
    struct Message {
        bool trace;
        int line;
        std::string text;
    };
    std::mutex mutex_;
    std::vector<Message> messages_;
};

} // namespace

void RunBeside(Notifier& caller, const std::function<void(Notifier& notifier)>& work,
               const std::function<void()>& beat, std::chrono::milliseconds interval)
{
    DeferredNotifier deferred;
    std::exception_ptr failure;
    {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread worker([&] {
            try {
                work(deferred);
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard lock(mutex);
            done = true;
            finished.notify_one();
        });
        try {
            // However short the work, the caller gets one turn: a window
            // paints the state it shows while it waits.
            for (bool first = true;; first = false) {
                if (!first) {
                    std::unique_lock lock(mutex);
                    if (finished.wait_for(lock, interval, [&] { return done; }))
                        break;
                }
                if (beat)
                    beat();
            }
        } catch (...) {
            // The work uses what the caller holds: it must end first.
            worker.join();
            throw;
        }
        worker.join();
    }
    deferred.PassOn(caller);
    if (failure)
        std::rethrow_exception(failure);
}

void RunBeside(const std::function<void()>& work, const std::function<void()>& beat, std::chrono::milliseconds interval)
{
    SilentNotifier nobody;
    RunBeside(nobody, [&work](Notifier&) { work(); }, beat, interval);
}

} // namespace orvex
