// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The full-screen saver: a borderless, topmost window the size of the
// screen on which the animation runs, with the cursor hidden. A key, a
// mouse button or a burst of mouse movement asks it to close, after the
// password check where the user's settings require one. While a password is
// required, a close request from another program counts as such a request,
// and the loss of the window ends the process with a failure.
#include "platform/framework/Form.h"
#include "platform/framework/Timer.h"
#include "saver/savBase.h"

#include <cstdint>

class TfrmFullScreen : public TForm {
public:
    TfrmFullScreen();

    void WndProc(TMessage &message) override;

    TTimer Timer1;

protected:
    void CreateParams(TCreateParams &params) override;

private:
    void FormCreate(TObject *sender);
    void FormShow(TObject *sender);
    void FormPaint(TObject *sender);
    void FormClose(TObject *sender, TCloseAction &action);
    void FormMouseDown(TObject *sender, TMouseButton button, TShiftState shift, int x, int y);
    void FormMouseMove(TObject *sender, TShiftState shift, int x, int y);
    void FormMouseUp(TObject *sender, TMouseButton button, TShiftState shift, int x, int y);
    void Timer1Timer(TObject *sender);

    void WMSysCommand(TMessage &message);
    void WMKeyDown(TMessage &message);
    void WMSysKeyDown(TMessage &message);
    void WMEraseBkgnd(TMessage &message);
    void WMClose(TMessage &message);
    void WMDestroy(TMessage &message);

    void RequestClose();
    void CloseSaver();
    void MouseActivity();
    // Stops the animation, tells the system that no saver runs and shows
    // the cursor: once, however closing began.
    void EndSaver();

    // The running animation; it frees itself, the window never does.
    TSaverThread *FSaver = nullptr;
    std::int32_t FMouseAllowance = 0;
    // Set once closing has begun. Kept apart from FSaver, which stays empty
    // when the animation could not be created and the saver must still
    // close on input.
    bool FClosing = false;
    // Set while the password is asked for.
    bool FAsking = false;
};
