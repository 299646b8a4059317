#pragma once

// Where a full-screen fader is: fading in (towards black), out (towards clear), stopped, or held
// at the end of a fade.
enum class FadeState { In = 0, Out = 1, Stop = 2, InEnd = 3, OutEnd = 4 };
