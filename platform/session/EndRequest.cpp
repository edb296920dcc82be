// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/EndRequest.h"

#include "platform/windows/Display.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT};

// The pipe's end that the handler writes a byte to: the one thing it may
// safely do.
int RequestWriter = -1;

void NoteRequest(int signal) {
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(RequestWriter, &byte, 1);
}

} // namespace

bool WatchEndRequest(std::function<void(int signal)> requested) {
    if (!EnsureApplication() || RequestWriter >= 0)
        return false;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    RequestWriter = ends[1];
    // Kept until the process ends, as the handlers are.
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [reader = ends[0], requested = std::move(requested)] {
                         unsigned char signal = 0;
                         while (read(reader, &signal, 1) > 0)
                             requested(signal);
                     });
    struct sigaction action = {};
    action.sa_handler = NoteRequest;
    action.sa_flags = SA_RESTART;
    for (const int signal : EndSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

void EndBySignal(int signal) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigaction(signal, &action, nullptr);
    raise(signal);
    // Reached only when the signal is blocked.
    _exit(128 + signal);
}
