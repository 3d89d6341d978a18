// The library's info handler in the program: the library's warnings (a block of the file
// left out, an unknown block passed over) reach the user on standard error and, while the
// main window is shown, in its status bar. Information lines stay silent as in the library.
#pragma once

#include "BKOInfoHandler.h"

class XKInfoHandler : public BKInfoHandler
{
public:
    // How long a warning stays in the status bar.
    static constexpr int s_iStatusBarMs = 15000;

    void Output(int type, const BKString& text) override;
};
