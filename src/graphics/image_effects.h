// Image effects and transitions: flips and the half turn, the colour negative, transparent
// layering of pictures, the filters (white and black … gradient) and the animated transitions
// between two objects, all built in. Also the outline of a window cut to its picture.
#pragma once

namespace vesko {

class ScriptWindow;

// The window's outline becomes the pixels of its drawing whose colour differs from the
// top-left pixel's.
void ShapeWindowFromPicture(ScriptWindow& window);

}  // namespace vesko
