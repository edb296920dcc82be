// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/pictures/Picture.h"

#include "platform/framework/SysUtils.h"
#include "platform/pictures/BitmapGraphic.h"
#include "platform/pictures/Graphic.h"
#include "platform/pictures/IconGraphic.h"
#include "platform/pictures/MetafileGraphic.h"
#include "platform/pictures/PictureFile.h"

#include <cctype>

namespace {

// The characters after the last "." of the name's last component, in
// lower case; empty when that component has no dot.
std::string LowerExtension(const std::string &fileName) {
    // Both separators count, so a dot in a folder name is never taken for the extension's:
    // "C:\a.b\logo" gives an empty string.
    const std::size_t nameStart = fileName.find_last_of("\\/");
    const std::string name =
        nameStart == std::string::npos ? fileName : fileName.substr(nameStart + 1);
    const std::size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The cast matters because tolower is undefined for negative values, which bytes above 127
    // become where char is signed.
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace

TPicture::TPicture() = default;

// Defined here, where TGraphic is complete: the unique_ptr needs its destructor, and the header
// only declares the class.
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string &fileName) {
    const std::string extension = LowerExtension(fileName);
    // The assignment runs only after the reader returns, so a throw leaves the old picture. A
    // zero-length bitmap returns null, which empties it.
    if (extension == "bmp")
        FGraphic = ReadBitmapGraphic(fileName);
    else if (extension == "ico")
        FGraphic = ReadIcon(ReadPictureFile(fileName));
    else if (extension == "emf" || extension == "wmf")
        FGraphic = ReadMetafile(ReadPictureFile(fileName));
    else
        throw Exception(Format("Unknown picture file extension (.%s)", extension));
}
