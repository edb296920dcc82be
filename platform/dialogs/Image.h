// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// An image control: draws a picture in its area, taking no focus. Without
// a picture it shows its parent's background.
#include "platform/dialogs/Control.h"
#include "platform/pictures/Picture.h"

#include <string>

class TImage : public TControl {
public:
    TImage(TControlParent &parent, const std::string &name);

    // The picture drawn; after a change the control is redrawn once the
    // running handler has returned.
    TPicture &Picture();
    // With stretch on, a bitmap or a metafile fills the whole area, its
    // aspect ratio not kept; otherwise, and an icon always, the picture
    // stands at its natural size at the top-left corner.
    void SetStretch(bool stretch);
    // Shows the program's own icon (the executable's icon resource
    // MAINICON) at its natural size at the top-left corner, in place of the
    // picture.
    void LoadProgramIcon();
    // Shows the bitmap that the executable carries as the resource name (a
    // Windows bitmap file) at its natural size at the top-left corner, in
    // place of the picture.
    void LoadResourceBitmap(const std::string &name);

private:
    TPicture FPicture;
};
