// SPDX-License-Identifier: GPL-2.0-or-later
// The table of inhibitions: cookies, who may hand one back, and a holder's
// leaving.
#include "idle/Inhibitions.h"

#include <gtest/gtest.h>

namespace {

// Each test fills a fresh table through Add, takes entries out by cookie or by caller, and reads
// All or Held to see that only the intended ones went.
TEST(InhibitionsTest, CookiesAreDistinctAndOnlyTheHolderHandsOneBack) {
    Inhibitions table;
    const std::uint32_t film = table.Add(":1.5", "player", "film");
    const std::uint32_t call = table.Add(":1.6", "phone", "call");
    EXPECT_NE(film, 0u);
    EXPECT_NE(film, call);
    EXPECT_FALSE(table.Remove(":1.6", film));
    // With cookies 1 and 2 this asks for 4, a cookie not handed out, so even a caller that holds
    // an inhibition is refused.
    EXPECT_FALSE(table.Remove(":1.5", call + film + 1));
    EXPECT_TRUE(table.Remove(":1.5", film));
    EXPECT_FALSE(table.Remove(":1.5", film));
    ASSERT_EQ(table.All().size(), 1u);
    EXPECT_EQ(table.All().front().Application, "phone");
}

TEST(InhibitionsTest, LeavingTheBusEndsAllOfTheHoldersInhibitions) {
    Inhibitions table;
    table.Add(":1.5", "player", "film");
    table.Add(":1.5", "player", "music");
    table.Add(":1.6", "phone", "call");
    table.RemoveCaller(":1.5");
    ASSERT_EQ(table.All().size(), 1u);
    EXPECT_EQ(table.All().front().Caller, ":1.6");
    table.RemoveCaller(":1.6");
    EXPECT_FALSE(table.Held());
}

} // namespace
