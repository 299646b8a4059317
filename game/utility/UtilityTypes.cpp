#include "game/utility/UtilityTypes.h"

#include "engine/scenefile/TypeRegistry.h"
#include "game/utility/BoxPoint.h"
#include "game/utility/ClipPlanePoints.h"
#include "game/utility/HitBarPoints.h"

void RegisterUtilityTypes(engine::TypeRegistry& registry) {
    using namespace Tarnwick::Utility;
    registry.AddRecord<BoxPoint>("BoxPoint")
        .Field("top", &BoxPoint::top)
        .Field("center", &BoxPoint::center)
        .Field("bottom", &BoxPoint::bottom);
    registry.AddRecord<ClipPlanePoints>("ClipPlanePoints")
        .Field("UpperLeft", &ClipPlanePoints::UpperLeft)
        .Field("UpperRight", &ClipPlanePoints::UpperRight)
        .Field("LowerLeft", &ClipPlanePoints::LowerLeft)
        .Field("LowerRight", &ClipPlanePoints::LowerRight);
    registry.AddEnum<HitBarPoints>("HitBarPoints", {{"None", HitBarPoints::None},
                                                    {"Top", HitBarPoints::Top},
                                                    {"Center", HitBarPoints::Center},
                                                    {"Bottom", HitBarPoints::Bottom}});
}
