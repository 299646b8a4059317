/*
 * Matches a name by hash; a zero hash is refused, since unset info holds zeros.
 */
#include "engine/animation/AnimatorStateInfo.h"

#include "engine/animation/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash != 0 && (hash == shortNameHash || hash == fullPathHash);
}

}  // namespace engine
