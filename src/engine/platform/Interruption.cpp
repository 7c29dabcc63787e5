/*
 * Keeps a fixed table of temporary file paths that a signal handler can walk without taking a lock
 * or allocating memory. Normal code claims and empties slots through an atomic state per slot; on
 * an interrupt the handler unlinks the paths of the filled slots, prints a message and ends the
 * process. The table takes effect on a signal only once InstallInterruptHandlers has run.
 */
#include "platform/Interruption.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace orvex {

namespace {

constexpr int kSlots = 64;
constexpr std::size_t kPathBytes = 4096;

// A slot is free (0), being filled or emptied (1), or holds a path (2). The
// handler only reads slots in state 2, so it never sees half a path.
struct Slot {
    std::atomic<int> state{0};
    char path[kPathBytes];
};
Slot slots[kSlots];

// Runs inside the signal handler, so it uses plain write instead of stdio, whose locks the
// interrupted code may hold. It loops because write may take only part of the text.
void WriteAll(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

void OnInterrupt(int signal)
{
    RemoveRegisteredTempFiles();
    WriteAll(signal == SIGINT    ? "\norvex-tallimar: abgebrochen (Strg+C). Angefangene Dateien wurden entfernt.\n"
             : signal == SIGTERM ? "\norvex-tallimar: beendet (SIGTERM). Angefangene Dateien wurden entfernt.\n"
                                 : "\norvex-tallimar: beendet (SIGHUP). Angefangene Dateien wurden entfernt.\n");
    // _exit skips static destructors and atexit functions, which must not run from a signal
    // handler.
    _exit(128 + signal);
}

} // namespace

void RegisterTempFile(const std::string& path)
{
    // The longest path that fits has 4095 bytes plus its terminating null; an empty or longer one
    // is silently left unregistered.
    if (path.empty() || path.size() >= kPathBytes)
        return;
    for (int round = 0; round < 2; ++round) {
        for (Slot& slot : slots) {
            int expected = 0;
            if (slot.state.compare_exchange_strong(expected, 1)) {
                std::memcpy(slot.path, path.c_str(), path.size() + 1);
                // The release store publishes the copied bytes: whoever loads 2 with acquire sees
                // the complete path.
                slot.state.store(2, std::memory_order_release);
                return;
            }
        }
        // All slots taken: free those whose file is gone (a caller that
        // removed its file without forgetting it), then try once more.
        for (Slot& slot : slots) {
            int expected = 2;
            if (slot.state.load(std::memory_order_acquire) == 2 && access(slot.path, F_OK) != 0
                && slot.state.compare_exchange_strong(expected, 1))
                slot.state.store(0, std::memory_order_release);
        }
    }
}

void ForgetTempFile(const std::string& path)
{
    for (Slot& slot : slots) {
        int expected = 2;
        if (slot.state.load(std::memory_order_acquire) == 2 && std::strcmp(slot.path, path.c_str()) == 0
            && slot.state.compare_exchange_strong(expected, 1)) {
            slot.state.store(0, std::memory_order_release);
            return;
        }
    }
}

void RemoveRegisteredTempFiles()
{
    for (Slot& slot : slots)
        if (slot.state.load(std::memory_order_acquire) == 2)
            unlink(slot.path);
}

void InstallInterruptHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace orvex
