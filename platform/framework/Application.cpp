// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Application.h"

#include "platform/framework/ErrorBox.h"
#include "platform/framework/Runtime.h"
#include "platform/framework/SysUtils.h"
#include "platform/windows/Display.h"
#include "platform/windows/Window.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace {

// Runs the program's life: Initialize sets up the toolkit and title, Run shows the main form and
// dispatches messages until a quit message, and Guarded turns escaping exceptions into an error
// box. It must follow Initialize, because ReleaseForm queues its work on the toolkit's application
// object.
std::string DefaultTitle(const std::string &programPath) {
    std::string name = programPath.substr(programPath.find_last_of('/') + 1);
    // "/opt/MyTOOL.v2.bin" gives "MyTOOL" here and "Mytool" after the loop. A path without a slash
    // is used whole.
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] >= 'A' && name[i] <= 'Z')
            name[i] = static_cast<char>(name[i] - 'A' + 'a');
    }
    return name;
}

} // namespace

// Never destroyed: the forms it owns live until the process ends, after the
// platform's own tables are gone.
TApplication *const Application = new TApplication;

void TApplication::Initialize() {
    if (!EnsureApplication())
        throw Exception("Cannot open the display");
    Title = DefaultTitle(ParamStr(0));
}

void TApplication::ReleaseForm(TCustomForm *form) {
    // Later, from the event loop, when no handler of the form runs any more.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, form] {
        const auto found = std::find_if(FForms.begin(), FForms.end(),
                                        [form](const auto &owned) { return owned.get() == form; });
        // A form released twice is already gone the second time; the pointer is only compared, not
        // followed.
        if (found == FForms.end())
            return;
        // Cleared before the erase destroys the form, so MainForm does not dangle.
        if (FMainForm == form)
            FMainForm = nullptr;
        FForms.erase(found);
    });
}

void TApplication::Run() {
    if (FMainForm)
        Guarded([this] { FMainForm->Show(); });
    MSG msg;
    // Zero means quit and a negative result an error; both end the loop.
    while (GetMessageA(&msg, 0, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

void TApplication::HandleException(const std::exception &error) {
    ShowErrorBox(Title, std::string(error.what()) + ".");
}

// Catches only types derived from std::exception; others pass through.
void Guarded(const std::function<void()> &handler) {
    try {
        handler();
    } catch (const std::exception &error) {
        Application->HandleException(error);
    }
}
