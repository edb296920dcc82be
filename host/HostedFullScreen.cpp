// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/HostedFullScreen.h"

#include "platform/framework/Runtime.h"

#include <cstdio>

TfrmHostedFullScreen::TfrmHostedFullScreen() {
    const std::string description = ParamStr(0);
    if (std::optional<TInstalledDisplayProgram> program = FindDisplayProgram(description))
        FProgram = std::make_unique<TDisplayProgramRun>(std::move(*program));
    else
        std::fprintf(stderr,
                     "Tumblewick!: %s is no installed display program's description; the screen "
                     "stays black.\n",
                     description.c_str());
    // No animation of ours: the program draws.
    OnShow = nullptr;
    OnPaint = [this](TObject *sender) { FormPaint(sender); };
    // However the saver closes, the program ends before the window goes.
    OnClose = [this, endSaver = OnClose](TObject *sender, TCloseAction &action) {
        endSaver(sender, action);
        FProgram.reset();
    };
}

void TfrmHostedFullScreen::CreateParams(TCreateParams &params) {
    TfrmFullScreen::CreateParams(params);
    params.ExStyle |= WS_EX_NOREDIRECTIONBITMAP;
}

// The first paint puts the saver on the screen, holding the input, before
// any input is taken: the program starts with it, so that it is drawing
// even when the first key opens the password prompt. The window has no
// pixels of ours, so the program's first picture comes after this paint
// whatever the order.
void TfrmHostedFullScreen::FormPaint(TObject *) {
    if (FStarted || !FProgram)
        return;
    FStarted = true;
    FProgram->Start(Handle());
}
