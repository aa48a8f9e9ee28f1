// The built-in turtle pictures: a blue turtle seen from above on a transparent background, 32 ×
// 32 pixels, one for each bearing that is a multiple of 15 degrees. They are drawn once, on first
// use, and kept for the life of the process.
#pragma once
#include <QPixmap>

namespace vesko {

constexpr int kTurtleSize = 32;

// The picture for `bearing` degrees clockwise from head-up (taken to the multiple of 15 below,
// modulo 360).
QPixmap TurtlePicture(int bearing);

}  // namespace vesko
