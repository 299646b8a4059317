#pragma once
#include <cstdint>
#include <deque>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The components of each type the world has been asked for (FindObjectOfType and friends), in
// creation order, so that a query walks the components of its type instead of every component of
// the world. A type's list is built by one scan on the first query and then kept up to date:
// every new component is tested against every listed type, and a removed one leaves a null entry
// (found by binary search on its slot in the world's component list). Which of them are active,
// enabled or being destroyed is left to the query: that changes without the index hearing of it.
class ComponentTypeIndex {
public:
    // Whether a component is (or implements) the listed type: a dynamic_cast, stored per type.
    using Match = bool (*)(Component&);
    struct Entry {
        std::uint32_t slot = 0;          // in the world's component list: increasing along a list
        Component* component = nullptr;  // null once removed
    };

    template <class T>
    static bool Matches(Component& c) {
        return dynamic_cast<T*>(&c) != nullptr;
    }

    // The list for `type`; the first ask builds it from `all` (the world's component list, null
    // where one was removed).
    const std::vector<Entry>& List(std::type_index type, Match match,
                                   const std::vector<Component*>& all);
    // A component just appended to the world's list at `slot`.
    void Add(Component& component, std::uint32_t slot);
    // A component leaving the world's list from `slot`.
    void Remove(const Component& component, std::uint32_t slot);
    // The world's list was closed up (`all` has no holes now, order kept): drops the null entries
    // and takes the new slots.
    void Renumber(const std::vector<Component*>& all);
    std::size_t TypeCount() const { return lists_.size(); }

private:
    struct TypeList {
        Match match = nullptr;
        std::vector<Entry> entries;
        std::size_t holes = 0;
    };
    std::deque<TypeList> lists_;  // a deque: a new type leaves the other lists where they are
    std::unordered_map<std::type_index, std::size_t> byType_;

    static void DropHoles(TypeList& list);
};

}  // namespace engine
