#pragma once

#include <QtGlobal>

#include <functional>

class QPrinter;

namespace taviro {

class UsageReport;

// Prints every page of a report in portrait, in the layout of the preview; the printer makes the
// copies. Throws UsageLogError when a page cannot be read; the pages printed so far stay.
class ReportPrinter
{
public:
    // Asked after each page with the pages printed so far; false stops the run there.
    using PagePrinted = std::function<bool(qint64)>;

    // False when the printer could not start or the run was stopped.
    static bool print(const UsageReport& report, QPrinter& printer, const PagePrinted& pagePrinted = {});
};

} // namespace taviro
