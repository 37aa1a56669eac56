/*
 * Writes the usage report as one HTML page: a head with a style sheet, the heading row, one row
 * per session row from the log, a divider, four summary lines and a count line. HtmlLines gathers
 * the lines and writes them in large pieces. Any failed write makes the whole result false.
 * exportTo writes through a save file, so the target changes only after a complete, successful
 * write.
 */
#include "reports/ReportHtml.h"

#include "base/FigureTexts.h"
#include "reports/ReportCells.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>
#include <QSaveFile>
#include <QVersionNumber>

namespace taviro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("UsageReport", text);
}

// Buffers lines, each ended by CR LF, and hands them to the device in large UTF-8 pieces.
class HtmlLines
{
public:
    explicit HtmlLines(QIODevice& device)
        : m_device(device)
    {}
    // A buffer still holding lines is written when the object goes out of scope, though write()
    // flushes it explicitly to get the result.
    ~HtmlLines() { flush(); }

    void add(const QString& line)
    {
        m_buffer += line.toUtf8();
        m_buffer += "\r\n";
        // Writes in pieces just over 64 KiB, so a long report is never held whole in memory.
        if (m_buffer.size() > 1 << 16) {
            flush();
        }
    }
    bool flush()
    {
        if (!m_buffer.isEmpty()) {
            // Once a write has fallen short, every later piece is dropped without a write, and the
            // false result stays.
            m_ok = m_ok && m_device.write(m_buffer) == m_buffer.size();
            m_buffer.clear();
        }
        return m_ok;
    }

private:
    QIODevice& m_device;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Each cell on one line, closed where it opens, so no element of one cell runs into the next.
void addRow(HtmlLines& out, const QStringList& cells, QLatin1String tag = QLatin1String("td"))
{
    out.add(QStringLiteral("  <tr>"));
    for (const QString& cell : cells) {
        // Every cell is HTML-escaped, so a user name or account holding "<" or "&" shows as text.
        out.add(QStringLiteral("    <") + tag + QLatin1Char('>') + cell.toHtmlEscaped() +
                QStringLiteral("</") + tag + QLatin1Char('>'));
    }
    out.add(QStringLiteral("  </tr>"));
}

QString generator()
{
    // The version comes from the build-time TAVIRO_VERSION string, printed as major.minor.micro.
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(TAVIRO_VERSION));
    return QStringLiteral(
               "<meta name=\"generator\" content=\"Taviro Version %1.%2.%3 (Linux), Orvelle (%4)\">")
        .arg(version.majorVersion())
        .arg(version.minorVersion())
        .arg(version.microVersion())
        .arg(ReportHtml::MakerAddress.toHtmlEscaped());
}

} // namespace

bool ReportHtml::write(const UsageLog& log, const ReportRequest& request, QIODevice& device,
                       const RowsWritten& rowsWritten)
{
    HtmlLines out(device);
    const QString title = ReportCells::title(request.start, request.end);
    out.add(QStringLiteral("<!DOCTYPE html>"));
    out.add(QStringLiteral("<html lang=\"%1\">").arg(QLocale().bcp47Name().toHtmlEscaped()));
    out.add(QStringLiteral("<head>"));
    out.add(QStringLiteral("<meta charset=\"utf-8\">"));
    out.add(QStringLiteral("<title>") + tr("Taviro Usage Report").toHtmlEscaped() +
            QStringLiteral("</title>"));
    out.add(generator());
    out.add(QStringLiteral("<style>"));
    out.add(QStringLiteral("body { background: #FFFFFF; font-family: Arial, Helvetica, sans-serif; "
                           "font-size: 10pt; font-style: normal }"));
    out.add(QStringLiteral("h1 { text-align: center; font-size: 13pt; color: #003399 }"));
    out.add(QStringLiteral("h2 { font-size: 10pt; color: #0000CC }"));
    out.add(QStringLiteral("th, td { width: 16.6%; padding: 5px; text-align: right; font-size: 8pt }"));
    out.add(QStringLiteral("th { color: #0000CC }"));
    out.add(QStringLiteral("hr { border: none; border-top: 1px solid #808080 }"));
    out.add(QStringLiteral("</style>"));
    out.add(QStringLiteral("</head>"));
    out.add(QStringLiteral("<body>"));
    out.add(QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>"));
    out.add(QStringLiteral("<h2>") + request.account.toHtmlEscaped() + QStringLiteral("</h2>"));
    out.add(QStringLiteral("<table>"));
    addRow(out, ReportCells::headings(), QLatin1String("th"));
    qint64 written = 0;
    // Rows are streamed straight from the log. The optional callback gets the running count after
    // each row: 1, 2, 3, and so on.
    log.forEachReportRow(request.filter(), [&](const SessionRow& row) {
        addRow(out, ReportCells::rowCells(row));
        if (rowsWritten) {
            rowsWritten(++written);
        }
    });
    out.add(QStringLiteral("  <tr>"));
    out.add(QStringLiteral("    <td colspan=\"6\"><hr></td>"));
    out.add(QStringLiteral("  </tr>"));

    // The sums use the same filter as the rows, so the summary covers exactly the rows listed.
    const ReportSums sums = log.reportSums(request.filter());
    const QStringList labels = ReportCells::summaryLabels();
    const QString zeroData = dataText(0);
    for (int i = 0; i < 4; ++i) {
        addRow(out, {QString(), labels.at(i), ReportCells::summaryTime(sums, i),
                     ReportCells::summaryData(sums, i, zeroData), QString(), QString()});
    }
    // The count line puts the number of dates in the time column and the number of sessions in the
    // data column.
    addRow(out, {QString(), tr("# of sessions"), QString::number(sums.dates), QString::number(sums.sessions),
                 QString(), QString()});
    out.add(QStringLiteral("</table>"));
    out.add(QStringLiteral("<hr>"));
    // This translated text is added without escaping so that its &copy; entity shows as the sign.
    out.add(QStringLiteral("<p>") + tr("Copyright &copy; Orvelle. All rights reserved.") +
            QStringLiteral("</p>"));
    out.add(QStringLiteral("</body>"));
    out.add(QStringLiteral("</html>"));
    // The final flush writes what is left and reports whether every write was complete.
    return out.flush();
}

QString ReportHtml::exportTo(const UsageLog& log, const ReportRequest& request, const QString& path,
                             const RowsWritten& rowsWritten)
{
    // A save file writes to a temporary file, and commit() puts it in place of path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (!write(log, request, file, rowsWritten)) {
        // A failed write discards the temporary file, so an existing report at path is kept.
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit()) {
        return file.errorString();
    }
    // An empty string means success; any other string is the error text to show.
    return {};
}

} // namespace taviro
