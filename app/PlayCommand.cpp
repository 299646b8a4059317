#include <cstdio>

#include "app/Commands.h"
#include "engine/core/World.h"

// Until the window exists: a headless demo that runs a second of frames and says what happened.
int RunPlay(int, char**) {
    engine::World world;
    engine::SceneObject& demo = engine::SceneObject::Create("Demo");
    world.Run(1.0f, 1.0f / 60.0f);
    std::printf("tarnwick: headless demo ran %llu frames; \"%s\" is alive\n",
                static_cast<unsigned long long>(engine::Time::FrameCount()), demo.Name().c_str());
    return 0;
}
