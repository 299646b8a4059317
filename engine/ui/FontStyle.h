#pragma once

namespace engine::ui {

// Face of a UI text (rich-text tags can turn bold and italic on inside it).
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

}  // namespace engine::ui
