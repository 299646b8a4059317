#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

// How every command names a scene on the command line: a build-list name in any letter case
// ("course" is "Course"), a build index ("1"), or the path of a scene file ("x/y.json").
//
// Sets `scene` to what the scene manager loads (the build-list name, or the file path) and
// returns true; false with `error` for an unknown name (the message lists the build list, offers
// the closest name, and points at a file in `scenesFolder` of that name when there is one), an
// index out of range, or a file that does not exist.
bool ResolveSceneArgument(std::string_view arg, const std::vector<engine::BuildEntry>& buildList,
                          const std::string& scenesFolder, std::string& scene, std::string& error);
// The same against the game's build list (ScenesFolder()/build.json).
bool ResolveSceneArgument(std::string_view arg, std::string& scene, std::string& error);
