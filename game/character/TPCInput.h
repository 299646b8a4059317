#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/WorldLatch.h"
#include "game/character/InputController.h"

namespace Tarnwick::Runtime {

// The one way game code reads input. On its first use it binds to the scene's input source
// (Singleton<InputController>::Instance) and never looks again, in this or any later scene of that
// World. Without a source at that moment every axis reads 0 and every button false. A new World (a
// new game in the same process, as tests make) binds afresh on its first use.
class TPCInput {
public:
    TPCInput() = delete;

    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButtonDown(std::string_view butoonName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);

    // The bound source while its scene lives (binds on first call); null after that or when
    // none was found.
    static InputController* BoundSource();

private:
    // The bound source. Its scene may be unloaded later; from then on the stand-in made at
    // binding time answers in its place.
    static inline engine::Ref<InputController> inputController;
    static inline std::unique_ptr<InputController> standIn;
    // Set in the World the binding was made in.
    static inline engine::WorldLatch bound;

    static InputController* Source();
};

}  // namespace Tarnwick::Runtime
