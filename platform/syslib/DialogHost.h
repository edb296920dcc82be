// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What a system library's dialog needs around it: an application object for
// the call, and a place in front of the caller's window.
#include "platform/WinTypes.h"
#include "platform/framework/SysUtils.h"

#include <QApplication>
#include <QWindow>
#include <memory>

class QDialog;

// Raised where a dialog is to show and no display can be reached: nothing
// can be shown, and the caller's run cannot do its work, so MPR.DLL passes
// it on to its caller.
class ENoDisplay : public Exception {
public:
    ENoDisplay() : Exception("Cannot open the display") {}
};

// The caller's QApplication when it has one; otherwise, when the process has
// no application object at all, one made for this call and destroyed with the
// scope, or ENoDisplay raised when no display can be reached. A process whose
// application object is not a QApplication cannot show widgets: the scope is
// then not Ready.
class TApplicationScope {
public:
    TApplicationScope();
    TApplicationScope(const TApplicationScope &) = delete;
    TApplicationScope &operator=(const TApplicationScope &) = delete;
    ~TApplicationScope();

    bool Ready() const { return FReady; }

private:
    // QApplication keeps references to both for its whole life.
    int FArgc = 1;
    char FName[sizeof "tumblewick"] = "tumblewick";
    char *FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FOwned;
    bool FReady = false;
};

// Makes dialog application-modal and keeps it on top. On X11 it also becomes
// transient for window, when that window exists, so that it stands in front
// of it; elsewhere it is just modal. Keep the owner while the dialog shows.
class TDialogOwner {
public:
    TDialogOwner(QDialog &dialog, HWND window);

private:
    std::unique_ptr<QWindow> FForeignWindow;
};
