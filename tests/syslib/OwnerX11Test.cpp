// On X11 the prompt stands in front of the window it is given.
#include "tests/support/Xvfb.h"
#include "tests/syslib/SystemLibraryTest.h"

#include <QWindow>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The top of a client's id range, which no client of the test comes near.
constexpr HWND MissingWindow = 0x7FFFFF;

constexpr char SessionBusVariable[] = "DBUS_SESSION_BUS_ADDRESS";

class OwnerX11Test : public SystemLibraryTest {
protected:
    // The private X server has no session bus; without this, Qt's widgets
    // try the user's, and libdbus leaks on the failed connection.
    void SetUp() override {
        if (const char *address = std::getenv(SessionBusVariable))
            FSessionBus = address;
        setenv(SessionBusVariable, "disabled:", 1);
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        SystemLibraryTest::SetUp();
    }
    void TearDown() override {
        SystemLibraryTest::TearDown();
        FXvfb.Stop();
        if (FSessionBus)
            setenv(SessionBusVariable, FSessionBus->c_str(), 1);
        else
            unsetenv(SessionBusVariable);
    }

    // The owner the prompt has while it is open for window, and whether it is
    // kept on top.
    void OpenPromptFor(HWND window, WId &owner, bool &onTop) {
        WhenDialogShows([&](QDialog &dialog) {
            const QWindow *parent = dialog.windowHandle()->transientParent();
            owner = parent ? parent->winId() : 0;
            onTop = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            Press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(FVerify(window), 0);
    }

    Xvfb FXvfb;
    std::optional<std::string> FSessionBus;
};

TEST_F(OwnerX11Test, PromptIsTransientForAnExistingWindow) {
    StorePasswordOf("pass");
    QWindow saver;
    saver.resize(200, 100);
    saver.show();
    WId owner = 0;
    bool onTop = false;
    OpenPromptFor(static_cast<HWND>(saver.winId()), owner, onTop);
    EXPECT_EQ(owner, saver.winId());
    EXPECT_TRUE(onTop);
}

TEST_F(OwnerX11Test, PromptForAMissingWindowIsShownWithoutOwner) {
    StorePasswordOf("pass");
    WId owner = 1;
    bool onTop = false;
    OpenPromptFor(MissingWindow, owner, onTop);
    EXPECT_EQ(owner, 0u);
    EXPECT_TRUE(onTop);
}

} // namespace
