// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The session bus's screen-saver interface (org.freedesktop.ScreenSaver),
// which browsers, media players and desktop tools call. The service takes
// the bus name only when nobody owns it, and answers each call through the
// requests object, on the UI thread.
#include <cstdint>
#include <string>

// What the service asks of the program that serves it. Callers are the
// callers' unique bus names.
class ScreenSaverRequests {
public:
    virtual ~ScreenSaverRequests() = default;

    // Holds off the saver until UnInhibit with the cookie answered here.
    virtual std::uint32_t Inhibit(const std::string &caller, const std::string &application,
                                  const std::string &reason) = 0;
    virtual void UnInhibit(const std::string &caller, std::uint32_t cookie) = 0;
    // The caller has left the bus: every inhibition it holds ends.
    virtual void CallerLeft(const std::string &caller) = 0;

    virtual bool GetActive() = 0;
    // Starts or ends the saver; answers whether the request was taken.
    virtual bool SetActive(bool active) = 0;
    // Seconds the saver has been running, 0 while none runs.
    virtual std::uint32_t GetActiveTime() = 0;
    // Seconds since the user's last input.
    virtual std::uint32_t GetSessionIdleTime() = 0;
    virtual void SimulateUserActivity() = 0;
    virtual void Lock() = 0;
};

enum class ServiceStart { Served, NoBus, NameTaken };

// Serves the interface at the object paths callers use
// (/org/freedesktop/ScreenSaver and /ScreenSaver) for the rest of the
// process's life, when the session bus is there and the name is free.
ServiceStart ServeScreenSaver(ScreenSaverRequests &requests);

// Emits the ActiveChanged signal, when the service is served.
void AnnounceActiveChanged(bool active);
