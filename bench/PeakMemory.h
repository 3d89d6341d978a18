// Peak resident memory of one benchmark case: reset the high-water mark before it, read it
// after it.
#pragma once

#include <fstream>
#include <string>

namespace benchmem
{
// kB of a line ("VmRSS", "VmHWM") of /proc/self/status; -1 when absent.
inline long StatusKB(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word)
    {
        if (word == std::string(key) + ":")
        {
            long kb = -1;
            in >> kb;
            return kb;
        }
    }
    return -1;
}

// Lets the peak resident size start again from the current one.
inline void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline double PeakMB()
{
    return static_cast<double>(StatusKB("VmHWM")) / 1024.0;
}
} // namespace benchmem
