// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/TumblewickAbout.h"

// Lays out a fixed About box and wires its single action. Panel1 is declared before the icon and
// labels that take it as their parent, so it is already built when they are, and their coordinates
// count from its corner. OKButton sits on the form itself, and its click goes through
// OKButtonClick to Release.
TAboutBox::TAboutBox()
    : TDialogForm("AboutBox"), Panel1(*this, "Panel1"), ProgramIcon(Panel1, "ProgramIcon"),
      ProductName(Panel1, "ProductName"), Version(Panel1, "Version"),
      Copyright(Panel1, "Copyright"), Comments(Panel1, "Comments"), OKButton(*this, "OKButton"),
      Label1(Panel1, "Label1") {
    // The design, in client pixels at 96 pixels per inch.
    Caption = "About";
    ClientWidth = 298;
    ClientHeight = 213;

    Panel1.SetBounds(8, 8, 281, 161);
    Panel1.SetBevelInner(TPanelBevel::bvRaised);
    Panel1.SetBevelOuter(TPanelBevel::bvLowered);
    Panel1.SetTabOrder(0);
    ProgramIcon.SetBounds(24, 20, 41, 41);
    ProgramIcon.SetStretch(true);
    ProgramIcon.LoadProgramIcon();
    ProductName.SetBounds(88, 16, 0, 13);
    ProductName.SetCaption("Tumblewick! 32-Bit Screen Saver");
    Version.SetBounds(88, 40, 0, 13);
    Version.SetCaption("Version Beta 1");
    Copyright.SetBounds(8, 80, 0, 13);
    Copyright.SetCaption("Copyright (c) the Tumblewick! team");
    Comments.SetBounds(8, 104, 265, 13);
    Comments.SetCaption("Comments");
    Comments.SetWordWrap(true);
    Label1.SetBounds(8, 120, 265, 33);
    Label1.SetAutoSize(false);
    Label1.SetCaption("Written For Windows 95 and Windows NT 4.0");

    OKButton.SetBounds(111, 180, 75, 25);
    OKButton.SetCaption("OK");
    OKButton.SetDefault(true);
    OKButton.SetTabOrder(1);
    OKButton.OnClick = [this](TObject *sender) { OKButtonClick(sender); };
}

void TAboutBox::OKButtonClick(TObject *) {
    // Destroying the box on the spot would also destroy OKButton and the OnClick function still
    // running, so the box is released instead.
    Release();
}
