#pragma once
#include "engine/core/Routine.h"
#include "engine/scenefile/TypeBuilderFwd.h"

namespace Tarnwick::Runtime {

// Lets a plain (non-component) object run timed routines on a host component; the routines stop
// with the host.
class IRoutineCallbacks {
public:
    virtual ~IRoutineCallbacks() = default;
    // Its operations by name, for callback lists and scenarios.
    static void Describe(engine::TypeBuilder<IRoutineCallbacks>& type);

    // Starts the routine on the host; the handle stops it again.
    virtual engine::RoutineHandle Start(engine::Routine routine) = 0;
    // Stops that routine; an invalid or finished handle is ignored.
    virtual void Stop(engine::RoutineHandle routine) = 0;
    // Stops every routine of the host.
    virtual void StopAll() = 0;
};

}  // namespace Tarnwick::Runtime
