// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/framework/TestThreads.h"

#include <QEventLoop>
#include <QTimer>

void UiLoop::Run(const std::function<void()> &begin) {
    switch (FKind) {
    case LoopKind::Application:
        begin();
        QCoreApplication::exec();
        break;
    case LoopKind::Modal:
        RunModal(begin);
        break;
    case LoopKind::WaitingForEvents:
        begin();
        while (!FQuitWaiting)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        break;
    }
}

void UiLoop::RunModal(const std::function<void()> &begin) {
    // The handler opens the nested loop from inside the application's loop,
    // the way a handler shows a modal dialog; the calls can only be served
    // by the nested loop, since the handler does not return before it ends.
    QTimer::singleShot(0, [&] {
        QEventLoop modal;
        FQuitModal = [&] { modal.quit(); };
        begin();
        modal.exec();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
}

void UiLoop::Quit() {
    switch (FKind) {
    case LoopKind::Application:
        QCoreApplication::quit();
        break;
    case LoopKind::Modal:
        FQuitModal();
        break;
    case LoopKind::WaitingForEvents:
        FQuitWaiting = true;
        break;
    }
}

void UiThreadTest::SetUp() {
    static int argc = 1;
    static char name[] = "thread_tests";
    static char *argv[] = {name, nullptr};
    FApplication = std::make_unique<QGuiApplication>(argc, argv);
}
