// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The idle launcher of one display: starts the chosen saver with /s when
// the X server's own saver timer says the desktop is idle, on a lock
// request and before the machine sleeps; serves the session bus's
// screen-saver interface; and starts a password-protected saver again at
// once when it fails, keeping a cover of its own beneath it meanwhile, so
// that a crash never uncovers the desktop nor lets a key through.
#include "desk/DesktopSettings.h"
#include "desk/RestartPacing.h"
#include "desk/SaverProcess.h"
#include "idle/GivingWay.h"
#include "idle/Inhibitions.h"
#include "idle/ServerTimeout.h"
#include "platform/session/ScreenCover.h"
#include "platform/session/ScreenSaverService.h"
#include "platform/windows/Window.h"

#include <chrono>
#include <memory>
#include <string>

class Launcher final : public ScreenSaverRequests {
public:
    Launcher() = default;
    Launcher(const Launcher &) = delete;
    Launcher &operator=(const Launcher &) = delete;

    // Runs on this display until asked to end; answers the exit code: 1
    // when the display cannot be reached or another launcher runs on it.
    int Run();

    std::uint32_t Inhibit(const std::string &caller, const std::string &application,
                          const std::string &reason) override;
    void UnInhibit(const std::string &caller, std::uint32_t cookie) override;
    void CallerLeft(const std::string &caller) override;
    bool GetActive() override;
    bool SetActive(bool active) override;
    std::uint32_t GetActiveTime() override;
    std::uint32_t GetSessionIdleTime() override;
    void SimulateUserActivity() override;
    void Lock() override;

private:
    using Clock = std::chrono::steady_clock;
    enum class StartReason { Idle, Activate, Lock, Sleep, Restart };

    static LRESULT WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Messages to the launcher's own window, handled in its loop one by one.
    void Post(UINT message, WPARAM wParam = 0);
    void SetUpSources();

    void ReadSettings();
    void WatchOtherSavers();
    void OnOtherSaver();
    void ApplyServerTimeout();
    void OnServerSaver(bool on);
    void Start(StartReason reason);
    bool ForegroundSwallowsStart();
    void OnSaverEnded();
    void OnScreenHoldChanged();
    void OnSleepComing();
    void EndSaver();
    void Announce(bool active);

    bool Running() const { return FSaver != nullptr || FRestartPending; }
    bool CanLock() const;
    bool ScreenHeld() const;
    std::string LockStatus() const;
    std::string Status();

    HWND FWindow = 0;
    DesktopSettings FSettings;
    // Another saver of the session, as last seen, and the launcher's rule for it.
    std::string FOtherSeen;
    GivingWay FGivingWay;
    bool FServing = false;
    ServerTimeout FServerTimeout;
    // The signal that asked the launcher to end; 0 while none has.
    int FEndSignal = 0;
    bool FServerSaverOn = false;
    Inhibitions FInhibitions;
    RestartPacing FPacing;
    std::unique_ptr<TSaverProcess> FSaver;
    // While a protected saver runs, and between its restarts.
    std::unique_ptr<ScreenCover> FCover;
    Clock::time_point FStartedAt;
    Clock::time_point FActiveSince;
    bool FActive = false;
    bool FEndingOnPurpose = false;
    bool FRestartPending = false;
    bool FLoginManager = false;
    // Sleep is held back until the saver or the cover holds the screen.
    bool FSleepWaiting = false;
};
