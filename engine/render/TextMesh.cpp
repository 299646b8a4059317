/*
 * Registers the settings of a text component by name: its content, colour, sizes, layout and
 * camera facing.
 */
#include "engine/render/TextMesh.h"

#include "engine/scenefile/TypeRegistry.h"

namespace engine {

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.Setting("text", &TextMesh::text);
    type.Setting("color", &TextMesh::color);
    type.Setting("characterSize", &TextMesh::characterSize);
    type.Setting("fontSize", &TextMesh::fontSize);
    type.Setting("anchor", &TextMesh::anchor);
    type.Setting("alignment", &TextMesh::alignment);
    type.Setting("lineSpacing", &TextMesh::lineSpacing);
    type.Setting("faceCamera", &TextMesh::faceCamera);
    // The only setting here registered with a range, so a change to its valid span belongs here
    // too.
    type.Setting("maxScreenHeight", &TextMesh::maxScreenHeight).Range(0, 1);
}

}  // namespace engine
