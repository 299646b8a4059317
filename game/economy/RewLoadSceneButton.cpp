/*
 * Loads the scene by build index in Finished, which the base class calls after a finished advert.
 */
#include "game/economy/RewLoadSceneButton.h"

#include "engine/core/World.h"

void RewLoadSceneButton::Finished() {
    engine::World::Current().Scenes().LoadScene(m_SceneBuildIndex);
}

void RewLoadSceneButton::Describe(engine::TypeBuilder<RewLoadSceneButton>& type) {
    type.Setting("m_SceneBuildIndex", &RewLoadSceneButton::m_SceneBuildIndex);
}
