#include "widgets/OrderList.h"

#include <algorithm>

#include "core/KelvaneTools.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "widgets/Conversions.h"

void OrderList::AddItem(std::string_view key) {
    order.push_back(static_cast<int32_t>(order.size()));
    SaveToPreferences(key);
}

void OrderList::DeleteItem(int index, std::string_view key) {
    if (!IsItem(index)) {
        engine::Log::Warning("OrderList: no item " + std::to_string(index) + " to delete");
        return;
    }
    const int32_t position = order[static_cast<size_t>(index)];
    order.erase(order.begin() + index);
    for (int32_t& entry : order)
        if (entry > position) --entry;
    SaveToPreferences(key);
}

bool OrderList::HoldsPosition(int position) const {
    return std::find(order.begin(), order.end(), position) != order.end();
}

void OrderList::ReorderList(int from, int to) {
    if (from == to) return;
    if (!HoldsPosition(from) || !HoldsPosition(to)) {
        engine::Log::Warning("OrderList: cannot move position " + std::to_string(from) + " to " + std::to_string(to));
        return;
    }
    std::vector<int32_t> moved = order;
    for (int32_t& v : moved) {
        if (v == from) v = to;
        else if (from < to && v > from && v <= to) --v;
        else if (from > to && v >= to && v < from) ++v;
    }
    order = std::move(moved);
}

int OrderList::GetOrderedPosition(int index) const {
    if (IsItem(index)) return order[static_cast<size_t>(index)];
    engine::Log::Warning("OrderList: no item " + std::to_string(index));
    return -1;
}

int OrderList::GetIndexAtOrderedPosition(int position) const {
    const auto it = std::find(order.begin(), order.end(), position);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

std::string OrderList::GetAsString() const { return KelvaneTools::ImplodeIntegerList(",", order); }

bool OrderList::LoadFromString(int numItems, std::string_view text) {
    order.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(',', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int32_t value = 0;
        if (Conversions::TryParseInt(part, value)) {
            if (value >= numItems || HoldsPosition(value)) return false;
            order.push_back(value);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return static_cast<int>(order.size()) == numItems;
}

void OrderList::LoadFromPreferences(int numItems, std::string_view key) {
    if (!LoadFromString(numItems, engine::Prefs::GetString(key, ""))) SetDefaultOrder(numItems, key);
}

void OrderList::SetDefaultOrder(int numItems, std::string_view key) {
    order.clear();
    for (int i = 0; i < numItems; ++i) order.push_back(i);
    SaveToPreferences(key);
}

void OrderList::SaveToPreferences(std::string_view key) const {
    if (!key.empty()) engine::Prefs::SetString(key, GetAsString());
}
