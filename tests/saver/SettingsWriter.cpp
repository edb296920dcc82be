// SPDX-License-Identifier: GPL-2.0-or-later
// Writes two sets of settings in turn until it is killed.
#include "saver/SettingsStore.h"

#include "tests/saver/WriterSets.h"

int main() {
    for (;;) {
        WriteSettings(FirstSet);
        WriteSettings(SecondSet);
    }
}
