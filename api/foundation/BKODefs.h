// Basic type names shared by the whole library.
#pragma once

// The library's integer type name, used in signal and slot signatures.
typedef int BKint;

// Opaque handle of the window that receives the animation clock's messages.
struct BKWindowHandleTag;
typedef BKWindowHandleTag* BKWindowHandle;
