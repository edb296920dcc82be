// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's application object: the forms it owns, the main form,
// the message loop, and the error box for an error that escapes a handler.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *sender)>;

// What closing a form does once its close handler has run.
enum class TCloseAction : std::int32_t { caNone, caHide, caFree };
using TCloseEvent = std::function<void(TObject *sender, TCloseAction &action)>;

// A form the application can own and show: a drawing form or a dialog.
class TCustomForm : public TObject {
public:
    // Runs once the whole form is constructed: its create handler. An error
    // that escapes it goes to the error box and the form stays.
    virtual void AfterConstruction() = 0;
    // Makes the form visible, running its show handler first.
    virtual void Show() = 0;
};

class TApplication {
public:
    // Makes the toolkit's application object; raises Exception when the
    // display cannot be reached. The title becomes the program
    // file's name without its folder, cut at its first ".", with every
    // character after the first in lower case.
    void Initialize();

    // The caption of the error boxes.
    std::string Title;

    // Creates a form that the application owns, made with arguments; the
    // first one becomes the main form. Its create handler has run when the
    // call returns.
    template <typename T, typename... Arguments> T *CreateForm(Arguments &&...arguments) {
        T *created = Own(std::make_unique<T>(std::forward<Arguments>(arguments)...));
        if (!FMainForm)
            FMainForm = created;
        return created;
    }
    // Takes ownership of a newly constructed form and runs its create handler.
    template <typename T> T *Own(std::unique_ptr<T> form) {
        T *owned = form.get();
        FForms.push_back(std::move(form));
        owned->AfterConstruction();
        return owned;
    }
    // Destroys an owned form once the handler running now has returned.
    void ReleaseForm(TCustomForm *form);
    TCustomForm *MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    // Ends the message loop: it returns once the messages waiting now have
    // been handled.
    void Terminate();

    // The error box: a stop icon, the error's message followed by ".", the
    // title as caption, and OK. The program's windows take no input while
    // it is open; the program then carries on.
    void HandleException(const std::exception &error);

private:
    std::vector<std::unique_ptr<TCustomForm>> FForms;
    TCustomForm *FMainForm = nullptr;
};

extern TApplication *const Application;

// Runs a handler; an error that escapes it goes to the error box.
void Guarded(const std::function<void()> &handler);
