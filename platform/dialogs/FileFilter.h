// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's filter text for file dialogs in the toolkit's terms.
#include <QString>
#include <QStringList>
#include <string>

// One name filter per entry of filter: descriptions and patterns alternate,
// separated by "|", and the patterns of one entry by ";". "Bitmap Files|*.BMP"
// becomes "Bitmap Files (*.BMP)". A description without pattern is dropped.
QStringList NameFiltersOf(const std::string &filter);

// The suffix a name typed without one gets: what follows the last "." of
// the default extension ("*.BMP" gives "BMP"), or all of it without a ".".
QString DefaultSuffixOf(const std::string &defaultExt);
