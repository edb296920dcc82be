// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/config/ConfigFixture.h"

#include "platform/framework/Runtime.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

// Builds the surroundings of a dialog test and reads the dialog back through its widgets. SetUp
// makes the drive C directory, names it in an environment variable and then initializes the
// application; from there on a timer answers message boxes and records them. Open adds each form
// to a list that TearDown releases. A test has to take the boxes it expects, since TearDown
// reports the remaining ones as failures.
constexpr int PollPeriodMs = 5;
constexpr char DriveCVariable[] = "TUMBLEWICK_DRIVE_C";
// The error box takes its caption from the program's file name.
const char *const ProgramPath = "/opt/tumblewick/TumbleWick.Exe";

} // namespace

MessageBoxAnswerer::MessageBoxAnswerer() {
    FPoll.setInterval(PollPeriodMs);
    // A timer also fires inside the nested event loop of a modal box, so a box can be answered
    // while the call that opened it is still waiting.
    QObject::connect(&FPoll, &QTimer::timeout, [this] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (!box || !box->isVisible())
                continue;
            // Recorded before the click, because the box may be gone once it is answered.
            FShown.push_back({box->text(), box->windowTitle(), box->icon()});
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
    FPoll.start();
}

std::vector<ShownBox> MessageBoxAnswerer::Take() {
    // Leaves the list empty, so a box is handed out once and is not reported again by TearDown.
    return std::exchange(FShown, {});
}

std::vector<QWidget *> VisibleWindows(const char *name) {
    std::vector<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            windows.push_back(window);
    }
    return windows;
}

SaverSettings Shown(const TfrmConfig &form) {
    SaverSettings shown;
    // Reads the displayed text and not the spin box's value; text that is no number gives 0.
    shown.Distance = WidgetOf<QSpinBox>(form.spnDistance)->text().toInt();
    shown.Speed = WidgetOf<QSpinBox>(form.spnSpeed)->text().toInt();
    shown.Trails = WidgetOf<QCheckBox>(form.cbTrails)->isChecked();
    shown.EraseBkgd = WidgetOf<QCheckBox>(form.cbEraseBkgd)->isChecked();
    shown.FileName = WidgetOf<QLineEdit>(form.ebFileLocation)->text().toStdString();
    return shown;
}

QImage Grab(QWidget &widget) {
    QWidget &window = *widget.window();
    // Grabs the window cropped to the widget's rectangle, so what lies behind transparent parts is
    // in the picture too.
    return window.grab(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size())).toImage();
}

void ConfigDialogTest::SetUp() {
    // Runs first because drive C is created below FDirectory, which the base class provides.
    TempHive::SetUp();
    FDriveC = FDirectory / "drive_c";
    std::filesystem::create_directories(FDriveC / "WINDOWS");
    setenv(DriveCVariable, FDriveC.c_str(), 1);
    const char *const arguments[] = {ProgramPath};
    SetCommandLineArguments(1, arguments);
    Application->Initialize();
    FMessageBoxes = std::make_unique<MessageBoxAnswerer>();
}

void ConfigDialogTest::TearDown() {
    for (const ShownBox &box : FMessageBoxes->Take())
        ADD_FAILURE() << "unexpected message box: " << box.Text.toStdString();
    FMessageBoxes.reset();
    for (TfrmConfig *form : FOpened)
        Application->ReleaseForm(form);
    // About boxes and whatever else the test left open.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
    // Handles events still pending while drive C and the hive are in place.
    QCoreApplication::processEvents();
    unsetenv(DriveCVariable);
    TempHive::TearDown();
}

TfrmConfig &ConfigDialogTest::Open() {
    // The application owns the form; the pointer kept here serves to release it in TearDown.
    TfrmConfig *form = Application->Own(std::make_unique<TfrmConfig>());
    FOpened.push_back(form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&WindowOf(*form)));
    return *form;
}

bool ConfigDialogTest::IsOpen(const TfrmConfig &form) const {
    return WindowOf(form).isVisible();
}

std::string ConfigDialogTest::WriteOnDriveC(const std::string &name,
                                            const std::vector<std::uint8_t> &contents) {
    const std::filesystem::path path = FDriveC / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(contents.data()),
               static_cast<std::streamsize>(contents.size()));
    EXPECT_TRUE(file.good()) << path;
    // For example, "WINDOWS/TILES.BMP" becomes "C:\WINDOWS\TILES.BMP".
    std::string windowsPath = "C:\\" + name;
    for (char &c : windowsPath) {
        if (c == '/')
            c = '\\';
    }
    return windowsPath;
}

std::optional<std::string> ConfigDialogTest::StoredText(const std::string &name) {
    const std::optional<StoredValue> value = Fetch(ConfigKey, name);
    if (!value)
        return std::nullopt;
    // Registry text may be stored with its terminating null; one is dropped, so "7" and a null
    // compare equal to "7".
    std::string text = value->data;
    if (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}
