#pragma once

namespace engine {

// How the platform treats the mouse cursor.
enum class CursorLockMode {
    None,      // free to move and leave the window
    Locked,    // held at the window centre; only motion is reported
    Confined,  // kept inside the window
};

}  // namespace engine
