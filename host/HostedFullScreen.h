// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The full-screen saver with a display program in place of our animation:
// the saver's own window (the grabs, the cover of the screen, input that
// ends the run, the password, the exit codes), made without pixels of ours,
// and the program drawing into it from the saver's first frame on. The
// window shows black until the program draws, and nothing of ours covers
// the program's picture afterwards. A program that ends or crashes is
// started again while the window stays up.
#include "host/HostedRun.h"
#include "shell/savRun.h"

#include <memory>

class TfrmHostedFullScreen : public TfrmFullScreen {
public:
    // The display program is the one whose description ParamStr(0) names;
    // without one the run stays black, after one line on standard error.
    TfrmHostedFullScreen();

protected:
    void CreateParams(TCreateParams &params) override;

private:
    void FormPaint(TObject *sender);

    std::unique_ptr<TDisplayProgramRun> FProgram;
    // Set once the program has been started.
    bool FStarted = false;
};
