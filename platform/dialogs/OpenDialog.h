// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The open-file dialog: a modal dialog for choosing one file, which keeps
// the choice for the next use.
#include "platform/framework/Application.h"

#include <cstdint>
#include <string>

using TOpenOptions = std::uint32_t;
// Only names of existing files are accepted; the dialog stays open otherwise.
constexpr TOpenOptions ofFileMustExist = 0x1000;

class TOpenDialog : public TObject {
public:
    // Runs the dialog; true when the user confirmed a file. FileName is
    // then the chosen file's full native path and FilterIndex the entry
    // selected; on cancel both stay.
    bool Execute();

    // Entries of description and patterns, "|" between all parts, e.g.
    // "Bitmap Files|*.BMP|Windows Metafile|*.WMF"; patterns match names
    // without regard to case.
    std::string Filter;
    // The entry selected at the start, counted from 1.
    int FilterIndex = 1;
    // The folder shown at the start when FileName names none.
    std::string InitialDir;
    // Completes a name typed without extension ("*.BMP": ".BMP").
    std::string DefaultExt;
    TOpenOptions Options = 0;
    // Shown at the start, with its folder.
    std::string FileName;
};
