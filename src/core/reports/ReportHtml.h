#pragma once

#include "reports/ReportRequest.h"

#include <QString>

#include <functional>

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

    // Told the number of rows written so far after each row.
    using RowsWritten = std::function<void(qint64)>;

    // Throws UsageLogError when the log cannot be read; returns false when the device refuses a write.
    static bool write(const UsageLog& log, const ReportRequest& request, QIODevice& device,
                      const RowsWritten& rowsWritten = {});
    // Writes the document to path atomically: a complete new file replaces the old, or nothing
    // changes (also when the log fails or the reading is stopped halfway). Returns an empty text on
    // success, else what went wrong. Throws UsageLogError.
    static QString exportTo(const UsageLog& log, const ReportRequest& request, const QString& path,
                            const RowsWritten& rowsWritten = {});
};

} // namespace taviro
