#pragma once

// For headers that declare `static void Describe(engine::TypeBuilder<T>& type)` without pulling
// in the registry; the .cpp that defines Describe includes engine/scenefile/TypeRegistry.h.
namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine
