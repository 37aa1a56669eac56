#pragma once

class QPrinter;

namespace taviro {

class UsageReport;

// Prints every page of a report in portrait, in the layout of the preview; the printer makes the
// copies. Throws UsageLogError when a page cannot be read; the pages printed so far stay.
class ReportPrinter
{
public:
    // False when the printer could not start.
    static bool print(const UsageReport& report, QPrinter& printer);
};

} // namespace taviro
