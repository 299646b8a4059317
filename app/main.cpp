// The tarnwick executable: play, scenario, record, replay, screenshot.
#include <cstdio>
#include <cstring>

#include "engine/core/DebugLog.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    const char* command = argc > 1 ? argv[1] : "play";
    if (std::strcmp(command, "play") == 0) {
        engine::World world;
        engine::SceneObject& demo = engine::SceneObject::Create("Demo");
        world.Run(1.0f, 1.0f / 60.0f);
        std::printf("tarnwick: headless demo ran %llu frames; \"%s\" is alive\n",
                    static_cast<unsigned long long>(engine::Time::FrameCount()),
                    demo.Name().c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: tarnwick [play]\n");
    return 2;
}
