#pragma once

namespace engine {

template <class T>
class TypeBuilder;

}  // namespace engine

namespace engine::ui {

// Keyboard and controller navigation between selectables.
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

struct Navigation {
    NavigationMode mode = NavigationMode::Automatic;

    static const Navigation defaultNavigation;
    friend bool operator==(const Navigation&, const Navigation&) = default;
    static void Describe(TypeBuilder<Navigation>& type);
};

}  // namespace engine::ui
