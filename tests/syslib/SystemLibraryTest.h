// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A hive, an application and the two system libraries loaded from the build
// tree, with helpers that act on their dialogs the way a user would.
#include "platform/framework/Thread.h"
#include "platform/kernel/Library.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempHive.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

using VerifyRoutine = std::int32_t (*)(std::uint32_t);
using ChangeRoutine = std::uint32_t (*)(const char *, std::uint32_t, std::uint32_t, std::uint32_t);

inline constexpr char DesktopKey[] = "Control Panel\\desktop";
inline constexpr char HashValue[] = "ScreenSave_Data";
inline constexpr char ScreenSaverProvider[] = "SCRSAVE";

// Bumps a counter on the UI thread through Synchronize, as the animation's
// pacing thread has its steps run there.
class CountingThread : public TThread {
public:
    int Count() const { return FCount.load(); }
    bool Finished() const { return FFinished.load(); }

protected:
    void Execute() override {
        while (!StopRequested()) {
            Synchronize([this] { ++FCount; });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FFinished.store(true);
    }

private:
    std::atomic<int> FCount{0};
    std::atomic<bool> FFinished{false};
};

// Counts the dialogs shown while it exists.
class TDialogCounter : public QObject {
public:
    TDialogCounter() { qApp->installEventFilter(this); }
    int Count() const { return FCount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int FCount = 0;
};

// Types text into a password box, one key per character.
void Type(QWidget &box, const QString &text);
// Acting on a dialog; each fails the test rather than throwing, so that the
// dialog is always closed and the call under test returns.
void Fill(QDialog &dialog, const char *editName, const QString &text);
void Press(QDialog &dialog, QDialogButtonBox::StandardButton button);
// Runs act on the first modal dialog that shows from now on.
void WhenDialogShows(std::function<void(QDialog &)> act);

// Loads one of the libraries and looks its routine up; fails the test when
// either cannot be done.
template <typename Routine>
Routine LoadRoutine(TLibraryHolder &library, const char *path, const char *name) {
    library.reset(LoadLibraryA(path));
    EXPECT_NE(library, nullptr) << path;
    return library ? reinterpret_cast<Routine>(GetProcAddress(library.get(), name)) : nullptr;
}

class SystemLibraryTest : public TempHive {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores the hash of password as the libraries do, without a dialog.
    void StorePasswordOf(const std::string &password);
    // Calls VerifyScreenSavePwd, entering password and pressing button.
    std::int32_t VerifyEntering(const QString &password,
                                QDialogButtonBox::StandardButton button = QDialogButtonBox::Ok);
    // Calls PwdChangePasswordA for the screen saver, entering the three
    // passwords (the old one only when the dialog has its box) and pressing OK.
    std::uint32_t ChangeEntering(const QString &oldPassword, const QString &newPassword,
                                 const QString &confirmation);

    std::unique_ptr<QApplication> FApplication;
    TLibraryHolder FPasswordCpl;
    TLibraryHolder FMpr;
    VerifyRoutine FVerify = nullptr;
    ChangeRoutine FChange = nullptr;
};
