// SPDX-License-Identifier: GPL-2.0-or-later
// OK and Apply store exactly what the page shows, Cancel stores nothing,
// and Apply does nothing before a change.
#include "platform/registry/Registry.h"
#include "tests/desk/PageFixture.h"
#include "tests/support/Poll.h"
#include "tests/support/SetFlagForms.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

// Tests what the page writes to the temporary hive. A test stores starting values, starts the
// page, works it by keyboard, waits for it to end and compares the hive with what is expected.
// Starting values go in before StartPage, and results are mostly read after ExpectNormalEnd, when
// the page can write nothing more. StoreTest adds the steps the tests share, and SetFlagStoreTest
// repeats one test for a list of flag forms.
class StoreTest : public PageTest {
protected:
    void ExpectNormalEnd() {
        const std::optional<ProgramResult> result = FPage->WaitForEnd(10s);
        // An ASSERT in a helper leaves just the helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(result) << "still running";
        ASSERT_TRUE(WIFEXITED(result->status)) << result->err;
        EXPECT_EQ(WEXITSTATUS(result->status), 0);
    }
    // Checks "Password protected", which its accelerator does a moment
    // later, as a click; Apply then shows it has.
    void CheckPasswordAndApply() {
        // Pressed once, outside the poll, because a second click would clear the box again. Apply
        // is repeated instead, since a press that comes before the tick takes effect does not
        // store it. The box must be unticked beforehand.
        Accelerator('p');
        EXPECT_TRUE(PollUntil(
            [&] {
                Accelerator('a');
                // A DWORD of 1 is four bytes, lowest first. The s suffix keeps the zero bytes, at
                // which a plain C string would stop.
                return Fetch(DesktopKey, "ScreenSaveUsePassword") ==
                       StoredValue{REG_DWORD, "\1\0\0\0"s};
            },
            10s));
    }
    // The expected lists depend on this order. Entries are optional, so a comparison also notices
    // a value that appeared or vanished.
    std::vector<std::optional<StoredValue>> AllFour() {
        std::vector<std::optional<StoredValue>> values;
        for (const char *name :
             {"SCRNSAVE.EXE", "ScreenSaveActive", "ScreenSaveTimeOut", "ScreenSaveUsePassword"})
            values.push_back(Fetch(DesktopKey, name));
        return values;
    }
};

TEST_F(StoreTest, OkWritesTheShownValuesAndReplacesWhatWasWrong) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    // The wait is normally text. As a DWORD its 60 is not taken as one minute; the page shows 15,
    // and OK writes "900", which is 15 times 60.
    StoreDword(DesktopKey, "ScreenSaveTimeOut", 60);
    StoreText(DesktopKey, "ScreenSaveUsePassword", "1");
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    // Shown: TUMBLEWICK, 15 minutes, protected (a flag of another type is set).
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    // Stored text includes its closing zero, hence the added "\0"s. ScreenSaveActive was absent
    // before and is written too.
    const std::vector<std::optional<StoredValue>> expected = {
        StoredValue{REG_SZ, OurSaver + "\0"s}, StoredValue{REG_SZ, "1\0"s},
        StoredValue{REG_SZ, "900\0"s}, StoredValue{REG_DWORD, "\1\0\0\0"s}};
    EXPECT_EQ(AllFour(), expected);
}

class SetFlagStoreTest : public StoreTest, public ::testing::WithParamInterface<SetFlagForm> {};

// The page reads the flag as the saver does: shown ticked, and OK keeps it on.
TEST_P(SetFlagStoreTest, OkStoresAFlagOfAnyOtherFormAsSet) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    Store(DesktopKey, "ScreenSaveUsePassword", GetParam().type, GetParam().data);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    EXPECT_EQ(Fetch(DesktopKey, "ScreenSaveUsePassword"), (StoredValue{REG_DWORD, "\1\0\0\0"s}));
}

// The labels become part of the test names, so they must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Forms, SetFlagStoreTest, ::testing::ValuesIn(SetFlagForms),
                         [](const auto &form) { return std::string(form.param.label); });

TEST_F(StoreTest, OkWritesTheChangedValuesAfterApply) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    StoreText(DesktopKey, "ScreenSaveTimeOut", "120");
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    // The list shows (None), RECORDER, TUMBLEWICK; the tabs have the focus first.
    FDesk.Focus(FPageWindow);
    // Tab goes from the tabs to the list, and Up moves from TUMBLEWICK to RECORDER.
    FDesk.TapKey(KeyTab);
    FDesk.TapKey(KeyUp);
    Accelerator('w');
    // 120 seconds show as 2 minutes; one step up makes 3, stored as "180".
    FDesk.TapKey(KeyUp);
    CheckPasswordAndApply();
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    const std::vector<std::optional<StoredValue>> expected = {
        StoredValue{REG_SZ, RecordingSaver + "\0"s}, StoredValue{REG_SZ, "1\0"s},
        StoredValue{REG_SZ, "180\0"s}, StoredValue{REG_DWORD, "\1\0\0\0"s}};
    EXPECT_EQ(AllFour(), expected);
}

TEST_F(StoreTest, AWaitTypedOutOfRangeIsStoredClamped) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    Accelerator('w');
    // The accelerator selects the edit's text, which the typing replaces.
    FDesk.TapKey('9');
    FDesk.TapKey('9');
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    // 99 minutes are cut to 60 and stored as 3600 seconds, not 5940.
    EXPECT_EQ(Fetch(DesktopKey, "ScreenSaveTimeOut"), (StoredValue{REG_SZ, "3600\0"s}));
}

TEST_F(StoreTest, NoneIsStoredAsNoSaverAndInactive) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", RecordingSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyTab);
    // RECORDER comes right after (None), so one step up selects it.
    FDesk.TapKey(KeyUp);
    FDesk.TapKey(KeyReturn);
    ExpectNormalEnd();
    EXPECT_EQ(Fetch(DesktopKey, "SCRNSAVE.EXE"), (StoredValue{REG_SZ, "\0"s}));
    EXPECT_EQ(Fetch(DesktopKey, "ScreenSaveActive"), (StoredValue{REG_SZ, "0\0"s}));
}

TEST_F(StoreTest, CancelStoresNothing) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    // 7200 is beyond the hour the page can show, and the DWORD below is not the text form OK
    // writes, so an unwanted store would change both.
    StoreText(DesktopKey, "ScreenSaveTimeOut", "7200");
    StoreDword(DesktopKey, "ScreenSaveActive", 1);
    const std::vector<std::optional<StoredValue>> before = AllFour();
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FDesk.Focus(FPageWindow);
    FDesk.TapKey(KeyTab);
    FDesk.TapKey(KeyUp);
    // The list, the tick and the wait are all changed, so Cancel has something of each to drop.
    Accelerator('p');
    Accelerator('w');
    FDesk.TapKey(KeyUp);
    FDesk.TapKey(KeyEscape);
    ExpectNormalEnd();
    EXPECT_EQ(AllFour(), before);
}

TEST_F(StoreTest, ApplyStoresOnlyAfterAChangeAndCancelThenKeepsIt) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    StoreDword(DesktopKey, "ScreenSaveTimeOut", 60);
    const std::vector<std::optional<StoredValue>> before = AllFour();
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    // Nothing has changed yet. Had Apply stored anyway, the DWORD 60 would have become the text
    // "900".
    Accelerator('a');
    FDesk.TapKey(KeyEscape);
    ExpectNormalEnd();
    EXPECT_EQ(AllFour(), before);

    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    CheckPasswordAndApply();
    EXPECT_TRUE(FPage->Running());
    // Only the tick was changed, yet Apply also wrote the wait as shown.
    EXPECT_EQ(Fetch(DesktopKey, "ScreenSaveTimeOut"), (StoredValue{REG_SZ, "900\0"s}));
    // Escape closes the page without taking back what Apply stored.
    FDesk.TapKey(KeyEscape);
    ExpectNormalEnd();
    EXPECT_EQ(Fetch(DesktopKey, "ScreenSaveUsePassword"), (StoredValue{REG_DWORD, "\1\0\0\0"s}));
}

} // namespace
