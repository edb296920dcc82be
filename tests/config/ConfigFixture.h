// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the dialog tests share: a temporary hive and drive C, the
// application object, the configuration dialog opened as the user opens
// it, and helpers that act on its widgets and on the boxes it shows.
#include "config/savConf.h"
#include "platform/dialogs/ControlWidget.h"
#include "platform/registry/Registry.h"
#include "saver/SettingsStore.h"
#include "tests/pictures/PictureFixture.h"
#include "tests/saver/SettingsPrinter.h"
#include "tests/support/TempHive.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr char LegacyKey[] = "Software\\Config";

// What one message box showed.
struct ShownBox {
    QString Text;
    QString Title;
    QMessageBox::Icon Icon;
};

// Answers OK to every message box that shows while it exists, recording
// what each one showed.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    // What the boxes answered since the last call showed.
    std::vector<ShownBox> Take();

private:
    QTimer FPoll;
    std::vector<ShownBox> FShown;
};

// Runs act once on the first visible top-level widget of type T from now
// on, from the event loop, so also while a modal dialog runs.
template <typename T> void WhenShown(std::function<void(T &)> act);

// The top-level widgets named name that are visible.
std::vector<QWidget *> VisibleWindows(const char *name);

// The settings as the dialog's widgets show them (SaverSettings' order:
// Distance, Speed, Trails, EraseBkgd, FileName).
SaverSettings Shown(const TfrmConfig &form);

// The widget's pixels as drawn on its parent's background.
QImage Grab(QWidget &widget);

class ConfigDialogTest : public TempHive {
protected:
    void SetUp() override;
    void TearDown() override;

    // The message boxes answered since the last call; a box that no test
    // takes fails the test.
    std::vector<ShownBox> MessageBoxes() { return FMessageBoxes->Take(); }

    // A new configuration dialog, created and shown as the program does,
    // but not as the main form: closing it hides it.
    TfrmConfig &Open();
    bool IsOpen(const TfrmConfig &form) const;
    QWidget &WindowOf(const TfrmConfig &form) const { return *form.Client().Widget; }

    // Writes contents to name (a relative native path) on drive C and
    // answers its Windows path, "C:\" and name with backslashes.
    std::string WriteOnDriveC(const std::string &name, const std::vector<std::uint8_t> &contents);

    // The text stored as value name of the current location's Config
    // section; nothing when there is none.
    std::optional<std::string> StoredText(const std::string &name);

    std::filesystem::path FDriveC;

private:
    std::vector<TfrmConfig *> FOpened;
    std::unique_ptr<MessageBoxAnswerer> FMessageBoxes;
};

template <typename T> void WhenShown(std::function<void(T &)> act) {
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            T *shown = qobject_cast<T *>(window);
            if (shown && shown->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(*shown);
                return;
            }
        }
    });
    poll->start();
}
