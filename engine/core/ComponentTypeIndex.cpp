/*
 * Keeps one list per queried type, sorted by world slot, which is what the binary search in Remove
 * relies on. Add therefore needs a slot above those already listed, and once the world's list has
 * been closed up Renumber has to run before the next Add or Remove.
 */
#include "engine/core/ComponentTypeIndex.h"

#include <algorithm>
#include <cassert>

namespace engine {

const std::vector<ComponentTypeIndex::Entry>& ComponentTypeIndex::List(
    std::type_index type, Match match, const std::vector<Component*>& all) {
    if (auto it = byType_.find(type); it != byType_.end())
        return lists_[it->second].entries;
    TypeList list;
    list.match = match;
    // Holes are skipped but still counted, so the slots match the world's list: {A, null, B} gives
    // 0 and 2.
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] != nullptr && match(*all[i]))
            list.entries.push_back({static_cast<std::uint32_t>(i), all[i]});
    }
    // The size before the push is the index the new list is about to get.
    byType_.emplace(type, lists_.size());
    lists_.push_back(std::move(list));
    return lists_.back().entries;
}

void ComponentTypeIndex::Add(Component& component, std::uint32_t slot) {
    for (TypeList& list : lists_) {
        if (!list.match(component))
            continue;
        assert(list.entries.empty() || list.entries.back().slot < slot);
        list.entries.push_back({slot, &component});
    }
}

void ComponentTypeIndex::Remove(const Component& component, std::uint32_t slot) {
    for (TypeList& list : lists_) {
        auto it = std::lower_bound(list.entries.begin(), list.entries.end(), slot,
                                   [](const Entry& e, std::uint32_t s) { return e.slot < s; });
        // The search stops at the first slot not below the wanted one, which belongs to another
        // component when this one is not of the listed type.
        if (it == list.entries.end() || it->slot != slot || it->component != &component)
            continue;
        // The entry stays in place with its slot, so the list remains searchable. Of 4 entries,
        // two holes are kept (4 > 4 fails) and the third closes the list up.
        it->component = nullptr;
        // Closed up once half of it is holes: the live entries keep their slots, so the order
        // and the binary search hold.
        if (++list.holes * 2 > list.entries.size())
            DropHoles(list);
    }
}

void ComponentTypeIndex::DropHoles(TypeList& list) {
    std::erase_if(list.entries, [](const Entry& e) { return e.component == nullptr; });
    list.holes = 0;
}

void ComponentTypeIndex::Renumber(const std::vector<Component*>& all) {
    // Each list is a subsequence of `all` in the same order: one walk of both finds the slots.
    for (TypeList& list : lists_) {
        // Null entries go first: `all` has no null to match them, so the walk would run off its
        // end.
        DropHoles(list);
        std::size_t j = 0;
        for (Entry& e : list.entries) {
            while (j < all.size() && all[j] != e.component)
                ++j;
            assert(j < all.size() && "a listed component is missing from the world's list");
            // Stepping past the match lets the next search go on from there: with `all` {A, B, C},
            // a list {A, C} gets slots 0 and 2.
            e.slot = static_cast<std::uint32_t>(j++);
        }
    }
}

}  // namespace engine
