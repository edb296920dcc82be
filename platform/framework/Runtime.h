// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's access to the command line. The program hands its
// arguments over once, first thing in main; everything after that reads
// them through ParamCount and ParamStr.
#include <string>

// Takes the arguments as the process received them. The shell has already
// split the command line into words, so each element after the program is
// one word; its double-quote characters are dropped, and a word left empty
// is no argument.
void SetCommandLineArguments(int argc, const char *const *argv);

// The number of words after the program.
int ParamCount();

// Index 0 is the program path, 1 to ParamCount the words; any other index
// gives empty text.
std::string ParamStr(int index);
