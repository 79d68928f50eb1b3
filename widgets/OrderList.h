// widgets/OrderList.h
//
// A user-defined ordering of n items: entry i is the position at which item i is shown. It
// is kept in the preference store as the entries in item order, decimal and joined by ","
// ("2,0,1": item 0 shown third, item 1 first, item 2 second; no items: an empty text),
// under a key that the caller passes to every saving operation. An empty key saves nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class OrderList {
public:
    void AddItem(std::string_view key);   // a new item shown last; saves
    // Removes the item and closes the gap in the positions; saves. An index that is not an
    // item's changes nothing (a warning in the log).
    void DeleteItem(int index, std::string_view key);
    // Moves the item shown at position from to position to, shifting those between; does not
    // save. Nothing happens when from equals to, or when either is not a position held.
    void ReorderList(int from, int to);
    int GetOrderedPosition(int index) const;         // -1 (and a warning) for an index that is not an item's
    int GetIndexAtOrderedPosition(int position) const;   // the first item there, or 0 when none is
    std::string GetAsString() const;
    OrderList GetCopy() const { return *this; }

    // Reads the entries from the text (unreadable parts skipped; a repeated value or one not
    // below numItems ends the reading). True when it was a whole ordering of numItems items;
    // otherwise the entries read so far stay.
    bool LoadFromString(int numItems, std::string_view text);
    // A missing or invalid stored ordering is replaced by the default order, saved at once.
    void LoadFromPreferences(int numItems, std::string_view key);
    void SetDefaultOrder(int numItems, std::string_view key);   // 0 .. numItems - 1; saves
    void SaveToPreferences(std::string_view key) const;

private:
    bool IsItem(int index) const { return index >= 0 && index < static_cast<int>(order.size()); }
    bool HoldsPosition(int position) const;

    std::vector<int32_t> order;
};
