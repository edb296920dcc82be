// SPDX-License-Identifier: GPL-2.0-or-later
#include "idle/Launcher.h"

#include "idle/Control.h"
#include "platform/framework/SysUtils.h"
#include "platform/session/EndRequest.h"
#include "platform/session/HiveWatch.h"
#include "platform/session/LoginManager.h"
#include "platform/session/OtherSavers.h"
#include "platform/session/Selection.h"
#include "platform/session/ServerSaver.h"
#include "platform/windows/User.h"

#include <cstdio>

namespace {

// The launcher's own messages, posted to its window.
constexpr UINT WM_SERVER_SAVER = WM_APP + 16;
constexpr UINT WM_SAVER_ENDED = WM_APP + 17;
constexpr UINT WM_SCREEN_HOLD = WM_APP + 18;
constexpr UINT WM_SETTINGS_CHANGED = WM_APP + 19;
constexpr UINT WM_START_REQUEST = WM_APP + 20;
constexpr UINT WM_END_REQUEST = WM_APP + 21;
constexpr UINT WM_SLEEP_COMING = WM_APP + 22;
constexpr UINT WM_WOKE_UP = WM_APP + 23;
constexpr UINT WM_OTHER_SAVER = WM_APP + 24;
constexpr UINT_PTR RestartTimer = 1;

// How long the foreground window may take to answer SC_SCREENSAVE; a
// foreign window never answers, so this is also the delay it costs.
constexpr UINT AskTimeoutMs = 500;
constexpr std::uint32_t MsPerSecond = 1000;

// Leads the static WindowProcedure to the object. Run sets it before the window is created; until
// FWindow holds the new handle, messages still take the default handling.
Launcher *TheLauncher = nullptr;

void Say(const std::string &text) {
    std::fprintf(stderr, "tumblewick-idle: %s\n", text.c_str());
}

std::uint32_t SecondsSince(std::chrono::steady_clock::time_point since) {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since)
            .count());
}

} // namespace

int Launcher::Run() {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &WindowProcedure;
    windowClass.lpszClassName = LauncherClass;
    RegisterClassA(&windowClass);
    TheLauncher = this;
    FWindow = CreateWindowExA(0, LauncherClass, "tumblewick-idle", WS_POPUP, 0, 0, 1, 1, 0, nullptr,
                              nullptr, nullptr);
    if (FWindow == 0) {
        Say("cannot reach the X display");
        return 1;
    }
    if (ClaimSelection(LauncherSelection, FWindow) != FWindow) {
        Say("a launcher already runs on this display");
        return 1;
    }
    // Watched first, so that no change made while the settings are read is missed.
    if (!WatchHive([this] { Post(WM_SETTINGS_CHANGED); }))
        Say("the registry cannot be watched; changed settings apply after a restart");
    // Known before the settings are read, which may set the server's timeout.
    WatchOtherSavers();
    ReadSettings();
    if (!WatchServerSaver([this](bool on) { Post(WM_SERVER_SAVER, on ? 1 : 0); })) {
        Say("the X server has no screen-saver extension (MIT-SCREEN-SAVER)");
        return 1;
    }
    SetUpSources();
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, 0, 0, 0)) > 0)
        DispatchMessageA(&msg);
    FServerTimeout.Release();
    if (FEndSignal != 0)
        EndBySignal(FEndSignal);
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

void Launcher::SetUpSources() {
    switch (ServeScreenSaver(*this)) {
    case ServiceStart::Served:
        FServing = true;
        break;
    case ServiceStart::NoBus:
        Say("no session bus: only the X server's idle timer holds the saver off");
        break;
    // Its owner is another saver, given way to until it leaves.
    case ServiceStart::NameTaken:
        break;
    }
    // Ended by the service manager or a terminal, the launcher leaves its
    // loop, so that it gives back the server's saver settings as it ends.
    WatchEndRequest([this](int signal) {
        FEndSignal = signal;
        PostQuitMessage(0);
    });
    FLoginManager = WatchLoginManager(
        LoginNotices{[this] { Post(WM_START_REQUEST, static_cast<WPARAM>(StartReason::Lock)); },
                     [this] { Post(WM_SLEEP_COMING); }, [this] { Post(WM_WOKE_UP); }});
    if (FLoginManager && !HoldSleep())
        Say("the login manager refused a delay lock on sleep");
}

LRESULT Launcher::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TheLauncher && window == TheLauncher->FWindow)
        return TheLauncher->Handle(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

void Launcher::Post(UINT message, WPARAM wParam) {
    PostMessageA(FWindow, message, wParam, 0);
}

LRESULT Launcher::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // From other processes: answered at once, the work done in the loop.
    case WM_IDLE_ACTIVATE:
        if (FGivingWay.Active())
            return GivingWayAnswer;
        if (FSettings.ScreenSaver.empty())
            return 0;
        Post(WM_START_REQUEST, static_cast<WPARAM>(StartReason::Activate));
        return 1;
    case WM_IDLE_LOCK:
        if (FGivingWay.Active())
            return GivingWayAnswer;
        if (!CanLock())
            return 0;
        Post(WM_START_REQUEST, static_cast<WPARAM>(StartReason::Lock));
        return 1;
    case WM_IDLE_STATUS:
        SetWindowTextA(FWindow, Status().c_str());
        return 1;
    case WM_IDLE_EXIT:
        // A protected run, its restart pending included, outlives no end
        // request: the launcher's cover would go with it.
        if (Running() && FSettings.ScreenSaveUsePassword)
            return 0;
        PostQuitMessage(0);
        return 1;

    case WM_SERVER_SAVER:
        OnServerSaver(wParam != 0);
        return 0;
    case WM_SETTINGS_CHANGED:
        ReadSettings();
        return 0;
    case WM_OTHER_SAVER:
        OnOtherSaver();
        return 0;
    case WM_START_REQUEST:
        Start(static_cast<StartReason>(wParam));
        return 0;
    case WM_END_REQUEST:
        EndSaver();
        return 0;
    case WM_SAVER_ENDED:
        OnSaverEnded();
        return 0;
    case WM_SCREEN_HOLD:
        OnScreenHoldChanged();
        return 0;
    case WM_SLEEP_COMING:
        OnSleepComing();
        return 0;
    case WM_WOKE_UP:
        if (!HoldSleep())
            Say("the login manager refused a delay lock on sleep");
        return 0;
    case WM_TIMER:
        if (wParam == RestartTimer) {
            KillTimer(FWindow, RestartTimer);
            FRestartPending = false;
            Start(StartReason::Restart);
            if (!FSaver) {
                FCover.reset();
                Announce(false);
            }
        }
        return 0;
    // The launcher's window lives as long as the launcher.
    case WM_CLOSE:
        return 0;
    default:
        return DefWindowProcA(FWindow, message, wParam, lParam);
    }
}

void Launcher::ReadSettings() {
    FSettings = ReadDesktopSettings();
    ApplyServerTimeout();
}

void Launcher::WatchOtherSavers() {
    FOtherSeen = ::WatchOtherSavers([this](const std::string &other) {
        FOtherSeen = other;
        Post(WM_OTHER_SAVER);
    });
    if (const auto notice = FGivingWay.See(FOtherSeen))
        Say(*notice);
}

void Launcher::OnOtherSaver() {
    if (const auto notice = FGivingWay.See(FOtherSeen))
        Say(*notice);
    ApplyServerTimeout();
    if (FGivingWay.Active())
        return;
    // The common interface is served once its other owner has left; the
    // wait starts anew, as the server's saver may have turned on meanwhile.
    if (!FServing)
        FServing = ServeScreenSaver(*this) == ServiceStart::Served;
    ResetServerIdle();
}

void Launcher::ApplyServerTimeout() {
    FServerTimeout.Apply(FSettings.ScreenSaveActive && !FSettings.ScreenSaver.empty() &&
                             !FGivingWay.Active(),
                         static_cast<std::uint32_t>(FSettings.ScreenSaveTimeOut));
}

void Launcher::OnServerSaver(bool on) {
    FServerSaverOn = on;
    if (!on || Running() || !FSettings.ScreenSaveActive || FSettings.ScreenSaver.empty())
        return;
    if (FInhibitions.Held()) {
        // The wait starts again, so that the saver comes one full wait
        // after the last inhibition ends.
        ResetServerIdle();
        return;
    }
    Start(StartReason::Idle);
}

bool Launcher::CanLock() const {
    return FSettings.ScreenSaveUsePassword && !FSettings.ScreenSaver.empty();
}

bool Launcher::ForegroundSwallowsStart() {
    const HWND foreground = GetForegroundWindow();
    if (foreground == 0 || foreground == FWindow)
        return false;
    std::uintptr_t answer = 0;
    // A running saver answers 1; the default handling, a foreign window
    // and silence all mean: start.
    return SendMessageTimeoutA(foreground, WM_SYSCOMMAND, SC_SCREENSAVE, 0, SMTO_NORMAL,
                               AskTimeoutMs, &answer) &&
           answer != 0;
}

void Launcher::Start(StartReason reason) {
    // A restart keeps a lock that runs: no other saver of the session takes it away.
    if (Running() || FSettings.ScreenSaver.empty() ||
        (FGivingWay.Active() && reason != StartReason::Restart) ||
        (reason == StartReason::Lock && !CanLock()))
        return;
    // Only a running saver swallows a lock or the coming sleep: it asks for
    // the password itself when "Password protected" is on, which a lock
    // needs. So a saver left running by a launcher that has ended keeps
    // this one from starting a second saver over it.
    if (reason != StartReason::Restart && ForegroundSwallowsStart())
        return;
    if (reason == StartReason::Idle && !FServerSaverOn)
        return;
    // A protected saver is not tied to the launcher: however the launcher
    // ends, the desktop stays covered until the password is given. Another
    // saver ends with the launcher.
    const TRunLifetime lifetime =
        FSettings.ScreenSaveUsePassword ? TRunLifetime::OutlivesOwner : TRunLifetime::EndsWithOwner;
    try {
        FSaver = std::make_unique<TSaverProcess>(
            FSettings.ScreenSaver, FSettings.ScreenSaver, RunSwitch,
            [this] { Post(WM_SAVER_ENDED); }, lifetime);
    } catch (const Exception &) {
        Say("cannot start the screen saver " + FSettings.ScreenSaver);
        return;
    }
    FStartedAt = Clock::now();
    FEndingOnPurpose = false;
    if (FCover)
        FCover->Follow(FSaver->ProcessId());
    else if (FSettings.ScreenSaveUsePassword)
        FCover =
            std::make_unique<ScreenCover>(FSaver->ProcessId(), [this] { Post(WM_SCREEN_HOLD); });
    Announce(true);
}

void Launcher::OnSaverEnded() {
    if (!FSaver)
        return;
    const DWORD exitCode = FSaver->ExitCode();
    FSaver.reset();
    const auto ranFor =
        std::chrono::duration_cast<RestartPacing::Duration>(Clock::now() - FStartedAt);
    const bool failed = exitCode != 0 && !FEndingOnPurpose;
    const std::string failure = "the screen saver failed (exit code " + std::to_string(exitCode) +
                                ") after " + std::to_string(ranFor.count()) + " ms";
    if (!failed) {
        FPacing.Reset();
    } else if (FSettings.ScreenSaveUsePassword) {
        const RestartPacing::Duration wait = FPacing.AfterFailure(ranFor);
        Say(failure + "; starting it again" +
            (wait.count() > 0 ? " in " + std::to_string(wait.count()) + " ms" : ""));
        if (wait.count() > 0) {
            FRestartPending = true;
            SetTimer(FWindow, RestartTimer, static_cast<UINT>(wait.count()), nullptr);
            return;
        }
        Start(StartReason::Restart);
        if (FSaver)
            return;
    } else {
        Say(failure);
    }
    FCover.reset();
    if (FSleepWaiting) {
        FSleepWaiting = false;
        ReleaseSleep();
    }
    Announce(false);
}

bool Launcher::ScreenHeld() const {
    return FCover && FCover->Hold() == ScreenHold::Held;
}

void Launcher::OnScreenHoldChanged() {
    if (FSleepWaiting && ScreenHeld()) {
        FSleepWaiting = false;
        ReleaseSleep();
    }
}

void Launcher::OnSleepComing() {
    if (CanLock()) {
        Start(StartReason::Sleep);
        // A saver that runs without the password is no lock to wait for.
        if (FCover && !ScreenHeld()) {
            FSleepWaiting = true;
            return;
        }
    }
    ReleaseSleep();
}

void Launcher::EndSaver() {
    if (FRestartPending) {
        KillTimer(FWindow, RestartTimer);
        FRestartPending = false;
        FCover.reset();
        Announce(false);
    }
    if (FSaver) {
        FEndingOnPurpose = true;
        FSaver->Terminate();
    }
}

// Acts on changes only, so a saver restarted after a failure keeps its starting time and causes no
// second announcement.
void Launcher::Announce(bool active) {
    if (active == FActive)
        return;
    FActive = active;
    if (active)
        FActiveSince = Clock::now();
    AnnounceActiveChanged(active);
}

std::string Launcher::LockStatus() const {
    if (!FCover)
        return "no";
    switch (FCover->Hold()) {
    case ScreenHold::Held:
        return "yes";
    case ScreenHold::Waiting:
        return "no, waiting for the keyboard and the pointer (another program may hold them)";
    case ScreenHold::Open:
        break;
    }
    return "no, the saver is starting";
}

std::string Launcher::Status() {
    std::string status = "active: ";
    status += FActive ? "yes, for " + std::to_string(SecondsSince(FActiveSince)) + " s" : "no";
    status += "\nlocked: " + LockStatus();
    status += "\nidle: " + std::to_string(GetSessionIdleTime()) + " s";
    status += "\nsaver: " + (FSettings.ScreenSaver.empty() ? NoSaverItem : FSettings.ScreenSaver);
    if (!FSettings.ScreenSaveActive)
        status += " (not started on idle)";
    if (FGivingWay.Active())
        status += "\ngiving way to: " + FGivingWay.Other();
    if (!FInhibitions.Held())
        status += "\ninhibited: no";
    for (const Inhibition &held : FInhibitions.All())
        status += "\ninhibited by: " + held.Application + " (" + held.Caller + "): " + held.Reason;
    return status;
}

std::uint32_t Launcher::Inhibit(const std::string &caller, const std::string &application,
                                const std::string &reason) {
    return FInhibitions.Add(caller, application, reason);
}

void Launcher::UnInhibit(const std::string &caller, std::uint32_t cookie) {
    // An unknown cookie, or one held by another caller, is ignored without an answer.
    FInhibitions.Remove(caller, cookie);
}

void Launcher::CallerLeft(const std::string &caller) {
    FInhibitions.RemoveCaller(caller);
}

bool Launcher::GetActive() {
    return FActive;
}

// True means the request was accepted and posted, not that the saver has started or ended. Asking
// to end when nothing runs is also answered with true.
bool Launcher::SetActive(bool active) {
    if (active) {
        if (FSettings.ScreenSaver.empty())
            return false;
        Post(WM_START_REQUEST, static_cast<WPARAM>(StartReason::Activate));
        return true;
    }
    // Only the password ends a protected saver.
    if (FSettings.ScreenSaveUsePassword && Running())
        return false;
    Post(WM_END_REQUEST);
    return true;
}

std::uint32_t Launcher::GetActiveTime() {
    return FActive ? SecondsSince(FActiveSince) : 0;
}

std::uint32_t Launcher::GetSessionIdleTime() {
    return ServerIdleMilliseconds() / MsPerSecond;
}

void Launcher::SimulateUserActivity() {
    ResetServerIdle();
}

// No check here: Start drops the request when CanLock() says no.
void Launcher::Lock() {
    Post(WM_START_REQUEST, static_cast<WPARAM>(StartReason::Lock));
}
