// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Tab order as the framework keeps it: a number per control within its
// parent, turned into the toolkit's single focus chain once a form is built.
#include <QWidget>

void SetTabOrderOf(QWidget &control, int order);

// Links the controls inside form into one focus chain: the parent's
// controls by their numbers, each container's own controls in its place.
// Answers the first control of the chain that takes the focus, or null.
QWidget *ChainTabOrder(QWidget &form);
