/*
 * Numbers objects from 1 and ties each to a token nulled on destruction.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), token_(std::make_shared<LifeToken>()) {
    token_->target = this;
}

Object::~Object() {
    token_->target = nullptr;
}

}  // namespace engine
