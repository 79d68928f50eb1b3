// widgets/ExifOrientation.h
//
// The values of the EXIF orientation tag: how a stored picture is turned for display.
#pragma once

enum class ExifOrientation : int {
    ORIENTATION_UNDEFINED = 0,
    ORIENTATION_NORMAL = 1,
    ORIENTATION_FLIP_HORIZONTAL = 2,   // mirror left to right
    ORIENTATION_ROTATE_180 = 3,
    ORIENTATION_FLIP_VERTICAL = 4,     // mirror top to bottom
    ORIENTATION_TRANSPOSE = 5,         // mirror across the top-left to bottom-right diagonal
    ORIENTATION_ROTATE_90 = 6,         // clockwise
    ORIENTATION_TRANSVERSE = 7,        // mirror across the top-right to bottom-left diagonal
    ORIENTATION_ROTATE_270 = 8,        // clockwise, that is 90 counter-clockwise
};
