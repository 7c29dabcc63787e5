/*
 * Checks RunBeside, which runs a piece of work on a second thread while the calling thread keeps
 * invoking a beat, and returns once the work has ended. One form also hands the work a notifier,
 * whose messages reach the caller's notifier after the work. Exceptions from the work or from the
 * beat come out of RunBeside on the calling thread. The lambdas share local variables by
 * reference, so the tests rely on the work being over when the call returns.
 */
#include "platform/BackgroundWork.h"

#include "platform/Notifier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace orvex;

namespace {

// Records what reaches it and on which thread.
class ThreadRecordingNotifier : public Notifier {
public:
    void Inform(const std::string& text) override { Record("inform " + text); }
    bool Ask(const std::string& text) override
    {
        // Recorded and answered with Yes, so a No seen by the work cannot have come from here.
        Record("ask " + text);
        return true;
    }
    void Trace(int line, const std::string& text) override { Record("trace " + std::to_string(line) + " " + text); }

    std::vector<std::string> said;
    std::vector<std::thread::id> threads;

private:
    // Text and thread id are stored together, so equal indexes in both vectors belong to the same
    // message.
    void Record(std::string text)
    {
        said.push_back(std::move(text));
        threads.push_back(std::this_thread::get_id());
    }
};

} // namespace

TEST(RunBeside, TheCallerKeepsBeatingWhileTheWorkRunsOnAThreadOfItsOwn)
{
    // Atomic because the work polls the count while the calling thread raises it.
    std::atomic<int> beats{0};
    std::thread::id workThread;
    int beatsSeenByTheWork = 0;
    RunBeside(
        [&] {
            workThread = std::this_thread::get_id();
            // The work ends only once the caller has turned three times, so
            // a run on the calling thread would never see one.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // The time limit turns a missing beat into a failed check below; without it the loop
            // would hang the test run.
            while (beats.load() < 3 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            beatsSeenByTheWork = beats.load();
        },
        [&] {
            EXPECT_NE(std::this_thread::get_id(), workThread);
            ++beats;
        },
        std::chrono::milliseconds(1));
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_GE(beatsSeenByTheWork, 3);
}

TEST(RunBeside, EvenAnInstantWorkGivesTheCallerOneBeat)
{
    int beats = 0;
    // With an interval of one hour, the test ends promptly only if the end of the work cuts the
    // wait short.
    RunBeside([] {}, [&] { ++beats; }, std::chrono::hours(1));
    EXPECT_EQ(beats, 1);
}

TEST(RunBeside, WhatTheWorkTellsReachesTheCallersNotifierOnItsThreadAfterwards)
{
    ThreadRecordingNotifier notifier;
    std::vector<std::size_t> heardDuringTheWork;
    // Starts as true so that only a No actually returned by Ask can make the check below pass.
    bool answer = true;
    // Each beat notes how many messages have arrived so far; zeros throughout prove that they are
    // held back until the work is over.
    RunBeside(
        notifier,
        [&](Notifier& work) {
            EXPECT_NE(&work, &notifier) << "the work speaks through a notifier of its own";
            work.Inform("eins");
            work.Trace(7, "zwei");
            answer = work.Ask("Weiter?");
            work.Inform("drei");
        },
        [&] { heardDuringTheWork.push_back(notifier.said.size()); });
    EXPECT_FALSE(answer) << "the work cannot wait for a person: No";
    // The order of the messages is kept, and the question is missing: it was answered on the spot
    // and not passed on.
    EXPECT_EQ(notifier.said, (std::vector<std::string>{"inform eins", "trace 7 zwei", "inform drei"}));
    for (const std::thread::id thread : notifier.threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    for (const std::size_t heard : heardDuringTheWork)
        EXPECT_EQ(heard, 0u);
}

TEST(RunBeside, AFailureOfTheWorkIsRethrownOnceItEnded)
{
    ThreadRecordingNotifier notifier;
    EXPECT_THROW(RunBeside(
                     notifier,
                     [](Notifier& work) {
                         work.Inform("vorher");
                         throw std::runtime_error("kaputt");
                     },
                     {}),
                 std::runtime_error);
    // What was said before the exception is still delivered, so the user does not lose the
    // messages leading up to a failure.
    EXPECT_EQ(notifier.said, std::vector<std::string>{"inform vorher"});

    // A failing beat waits for the work, which may use what the caller holds.
    std::atomic<bool> workEnded{false};
    EXPECT_THROW(RunBeside(
                     [&] {
                         // The pause gives the beat time to throw while the work is still running.
                         // If RunBeside left at once, workEnded would still be false at the check.
                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                         workEnded = true;
                     },
                     [] { throw std::logic_error("Takt"); }),
                 std::logic_error);
    EXPECT_TRUE(workEnded.load());
}
