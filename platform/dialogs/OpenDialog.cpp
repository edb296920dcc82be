// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/OpenDialog.h"

#include "platform/dialogs/ClassicLook.h"
#include "platform/dialogs/FileFilter.h"
#include "platform/kernel/Files.h"

#include <QApplication>
#include <QFileDialog>

// Sets up a modal file dialog from the fields, runs it and, once a file is confirmed, writes the
// choice back to FileName and FilterIndex, from which the next call starts.
bool TOpenDialog::Execute() {
    QFileDialog dialog(QApplication::activeWindow());
    // The toolkit's own dialog everywhere: the same look and behaviour
    // whatever the desktop offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(Options & ofFileMustExist ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    const QStringList filters = NameFiltersOf(Filter);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1, the list from 0; an index outside the list leaves the selection
    // to the dialog.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    dialog.setDirectory(QString::fromLocal8Bit(MapFileName(InitialDir)));
    // After setDirectory, since a full path here also moves the dialog to its folder, overriding
    // InitialDir.
    if (!FileName.empty())
        dialog.selectFile(QString::fromLocal8Bit(MapFileName(FileName)));
    dialog.setDefaultSuffix(DefaultSuffixOf(DefaultExt));
    dialog.setFont(ClassicFont(TFont{}));
    ApplyClassicLook(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst().toLocal8Bit().toStdString();
    // A filter missing from the list gives -1 + 1 = 0, which the range check above skips next
    // time.
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}
