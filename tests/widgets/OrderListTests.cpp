#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "support/TestEngine.h"
#include "widgets/OrderList.h"

using engine::Prefs;

namespace {
constexpr const char* kKey = "lists/favourites/order";

OrderList Loaded(int numItems, const char* text) {
    OrderList list;
    EXPECT_TRUE(list.LoadFromString(numItems, text)) << text;
    return list;
}

using OrderListTest = EngineTest;
} // namespace

TEST(OrderList, LoadFromStringAcceptsOnlyAWholeOrdering) {
    struct Case { int numItems; const char* text; bool valid; const char* kept; };
    const Case cases[] = {
        {3, "2,0,1", true, "2,0,1"},
        {3, "2, 0 ,1", true, "2,0,1"},             // white space around a number
        {3, "2,,0,x,1", true, "2,0,1"},            // empty and unreadable parts are skipped
        {3, "2,99999999999,0,1", true, "2,0,1"},   // beyond 32 bits: unreadable, skipped
        {3, "-1,0,1", true, "-1,0,1"},             // only the upper bound is checked
        {3, "+2,0,1", true, "2,0,1"},
        {3, "2,0", false, "2,0"},
        {3, "2,0,1,1", false, "2,0,1"},            // the repeat stops the reading
        {3, "1,1,0", false, "1"},
        {3, "0,3,1", false, "0"},                  // 3 is not below 3
        {3, "", false, ""},
        {0, "", true, ""},
        {0, "0", false, ""},
        {3, "2;0;1", false, ""},
        {3, "1.0,0,2", false, "0,2"},              // "1.0" is no integer: skipped, then too few
    };
    for (const auto& c : cases) {
        OrderList list;
        EXPECT_EQ(list.LoadFromString(c.numItems, c.text), c.valid) << c.text;
        EXPECT_EQ(list.GetAsString(), c.kept) << c.text;
    }
}

TEST(OrderList, EditsMoveShiftAndCloseGaps) {
    OrderList identity = Loaded(3, "0,1,2");
    OrderList copy = identity.GetCopy();
    identity.ReorderList(0, 2);
    EXPECT_EQ(identity.GetAsString(), "2,0,1");
    EXPECT_EQ(copy.GetAsString(), "0,1,2");     // the copy is independent
    copy.ReorderList(2, 0);
    EXPECT_EQ(copy.GetAsString(), "1,2,0");
    copy.ReorderList(1, 1);
    EXPECT_EQ(copy.GetAsString(), "1,2,0");

    OrderList five = Loaded(5, "4,0,3,1,2");
    five.ReorderList(1, 3);   // the item at 1 (index 3) to 3; those at 2 and 3 move up
    EXPECT_EQ(five.GetAsString(), "4,0,2,3,1");
    five.ReorderList(4, 0);
    EXPECT_EQ(five.GetAsString(), "0,1,3,4,2");

    OrderList list = Loaded(3, "2,0,1");
    EXPECT_EQ(list.GetOrderedPosition(0), 2);
    EXPECT_EQ(list.GetIndexAtOrderedPosition(0), 1);
    EXPECT_EQ(list.GetIndexAtOrderedPosition(2), 0);
    EXPECT_EQ(list.GetIndexAtOrderedPosition(5), 0);   // no item there: 0, as for a real item 0
    EXPECT_EQ(list.GetIndexAtOrderedPosition(-1), 0);
}

TEST_F(OrderListTest, EditsThatSaveStoreTheNewOrder) {
    OrderList list = Loaded(3, "2,0,1");
    list.DeleteItem(1, kKey);
    EXPECT_EQ(Prefs::GetString(kKey), "1,0");
    list.AddItem(kKey);
    EXPECT_EQ(Prefs::GetString(kKey), "1,0,2");
    list.ReorderList(2, 0);   // does not save
    EXPECT_EQ(list.GetAsString(), "2,1,0");
    EXPECT_EQ(Prefs::GetString(kKey), "1,0,2");
    list.SaveToPreferences(kKey);
    EXPECT_EQ(Prefs::GetString(kKey), "2,1,0");

    OrderList empty;
    empty.AddItem(kKey);
    EXPECT_EQ(Prefs::GetString(kKey), "0");
    empty.DeleteItem(0, kKey);
    EXPECT_TRUE(Prefs::HasKey(kKey));
    EXPECT_EQ(Prefs::GetString(kKey, "absent"), "");
}

TEST_F(OrderListTest, LoadFromPreferencesKeepsAValidOrderAndRepairsTheRest) {
    struct Case { const char* stored; const char* loaded; };
    const Case cases[] = {
        {"2,0,1", "2,0,1"},
        {"2,0,1,1", "0,1,2"},
        {"0,3,1", "0,1,2"},
        {"2,0", "0,1,2"},
        {"", "0,1,2"},
    };
    for (const auto& c : cases) {
        Prefs::SetString(kKey, c.stored);
        OrderList list;
        list.LoadFromPreferences(3, kKey);
        EXPECT_EQ(list.GetAsString(), c.loaded) << c.stored;
        EXPECT_EQ(Prefs::GetString(kKey), c.loaded) << c.stored;   // a repaired order is written back
    }

    Prefs::DeleteKey(kKey);
    OrderList missing;
    missing.LoadFromPreferences(4, kKey);
    EXPECT_EQ(Prefs::GetString(kKey), "0,1,2,3");

    Prefs::SetInt(kKey, 7);   // a stored value of the other kind
    OrderList other;
    other.LoadFromPreferences(2, kKey);
    EXPECT_EQ(Prefs::GetString(kKey), "0,1");
}

TEST_F(OrderListTest, AnOrderSurvivesARestart) {
    {
        OrderList list;
        list.LoadFromPreferences(4, kKey);
        list.ReorderList(3, 0);
        list.SaveToPreferences(kKey);
    }
    Restart();
    OrderList list;
    list.LoadFromPreferences(4, kKey);
    EXPECT_EQ(list.GetAsString(), "1,2,3,0");
    EXPECT_EQ(list.GetIndexAtOrderedPosition(0), 3);
}

TEST_F(OrderListTest, AnEmptyKeySavesNothing) {
    OrderList list;
    list.SetDefaultOrder(3, "");
    list.AddItem("");
    list.DeleteItem(0, "");
    list.SaveToPreferences("");
    EXPECT_EQ(list.GetAsString(), "0,1,2");
    EXPECT_FALSE(Prefs::HasKey(""));
    list.LoadFromPreferences(2, "");
    EXPECT_EQ(list.GetAsString(), "0,1");
    EXPECT_FALSE(Prefs::HasKey(""));
}

TEST_F(OrderListTest, BadIndicesAndPositionsChangeNothing) {
    Prefs::SetString(kKey, "2,0,1");
    OrderList list;
    list.LoadFromPreferences(3, kKey);

    EXPECT_EQ(list.GetOrderedPosition(-1), -1);
    EXPECT_EQ(list.GetOrderedPosition(3), -1);
    EXPECT_TRUE(engine::Log::Contains("OrderList: no item 3"));
    list.DeleteItem(3, kKey);
    list.DeleteItem(-1, kKey);
    list.ReorderList(0, 3);
    list.ReorderList(-1, 1);
    list.ReorderList(5, 0);
    EXPECT_EQ(list.GetAsString(), "2,0,1");
    EXPECT_EQ(Prefs::GetString(kKey), "2,0,1");

    // A list read with a negative entry holds that position and may move it.
    OrderList odd = Loaded(3, "-1,0,1");
    odd.ReorderList(-1, 1);
    EXPECT_EQ(odd.GetAsString(), "1,-1,0");
}
