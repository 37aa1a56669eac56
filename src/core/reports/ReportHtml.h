#pragma once

#include "reports/ReportRequest.h"

#include <QString>

class QIODevice;

namespace taviro {

class UsageLog;

// The usage report as one HTML document: every row in one table and the summary below it. Every
// text from the log or the settings is escaped, the file is UTF-8 and says so, and the rows are
// written as they are read, so a report of any size needs little memory.
class ReportHtml
{
public:
    static inline const QString MakerAddress = QStringLiteral("https://www.orvelle.example/taviro");

    // Throws UsageLogError when the log cannot be read; returns false when the device refuses a write.
    static bool write(const UsageLog& log, const ReportRequest& request, QIODevice& device);
    // Writes the document to path atomically: a complete new file replaces the old, or nothing
    // changes. Returns an empty text on success, else what went wrong. Throws UsageLogError.
    static QString exportTo(const UsageLog& log, const ReportRequest& request, const QString& path);
};

} // namespace taviro
