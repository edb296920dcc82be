// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's picture object: a bitmap, an icon or a metafile read from
// a file and held for an image control to draw. The platform draws it
// through platform/pictures/Graphic.h.
#include <memory>
#include <string>

class TGraphic;

class TPicture {
public:
    TPicture();
    TPicture(const TPicture &) = delete;
    TPicture &operator=(const TPicture &) = delete;
    ~TPicture();

    // Reads fileName, a Windows path on a mapped drive or a native absolute
    // path, with the reader its extension names, without regard to case:
    // "bmp" a Windows bitmap, "ico" an icon (its first image), "emf" or
    // "wmf" a metafile, enhanced or placeable Windows, whichever the content
    // is. Any other extension, or none, raises Exception with the text
    // "Unknown picture file extension (.%s)", %s being the extension in lower
    // case. A file that cannot be read raises EFOpenError, content the reader
    // rejects EInvalidGraphic. Only a successful read replaces the picture.
    void LoadFromFile(const std::string &fileName);

    // True until a file has been read.
    bool Empty() const { return !FGraphic; }

    // The picture held, for the platform's drawing; null while empty.
    const TGraphic *Graphic() const { return FGraphic.get(); }

private:
    std::unique_ptr<TGraphic> FGraphic;
};
