// Timing traces switched on while an instance lives, and what the library's timers wrote
// meanwhile to the console.
#pragma once

#include "BKOTrace.h"
#include "ConsoleCapture.h"

#include <regex>
#include <string>
#include <vector>

namespace kavtest
{
class TimingTraces
{
public:
    TimingTraces() : m_saved(BKGetTraceState()) { BKGetTraceState().bTimingTraces = true; }
    ~TimingTraces() { BKGetTraceState() = m_saved; }
    TimingTraces(const TimingTraces&) = delete;
    TimingTraces& operator=(const TimingTraces&) = delete;

    // The lines of the timers labelled label, each without its time ("0: label: step"); a
    // line whose time is no "<digits>.<six digits>s" stays whole, so that it shows.
    std::vector<std::string> Steps(const std::string& label) const
    {
        const std::regex timed("(.*): [0-9]+\\.[0-9]{6}s");
        std::vector<std::string> steps;
        const std::string& out = m_console.Out();
        size_t start = 0;
        for (size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
        {
            const std::string line = out.substr(start, end - start);
            const size_t colon = line.find(": ");
            if (colon == std::string::npos || line.compare(colon + 2, label.size(), label) != 0 ||
                line.compare(colon + 2 + label.size(), 2, ": ") != 0)
                continue;
            std::smatch match;
            steps.push_back(std::regex_match(line, match, timed) ? match[1].str() : line);
        }
        return steps;
    }
    void Clear() { m_console.Clear(); }

private:
    BKTraceState m_saved;
    ConsoleCapture m_console;
};
} // namespace kavtest
