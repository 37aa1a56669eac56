#include "reports/ReportHtml.h"

#include "base/FigureTexts.h"
#include "reports/ReportCells.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>
#include <QIODevice>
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
    ~HtmlLines() { flush(); }

    void add(const QString& line)
    {
        m_buffer += line.toUtf8();
        m_buffer += "\r\n";
        if (m_buffer.size() > 1 << 16) {
            flush();
        }
    }
    bool flush()
    {
        if (!m_buffer.isEmpty()) {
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

void addCell(HtmlLines& out, const QString& opening, const QString& text)
{
    out.add(QStringLiteral("    <td width=\"16.6%\">"));
    out.add(QStringLiteral("      <div align=\"Right\">") + opening + text.toHtmlEscaped() +
            QStringLiteral("</font></div>"));
    out.add(QStringLiteral("    </td>"));
}

void addRow(HtmlLines& out, const QStringList& cells, const QString& opening)
{
    out.add(QStringLiteral("  <tr>"));
    for (const QString& cell : cells) {
        addCell(out, opening, cell);
    }
    out.add(QStringLiteral("  </tr>"));
}

QString generator()
{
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
    out.add(QStringLiteral("<html>"));
    out.add(QStringLiteral("<head>"));
    out.add(QStringLiteral("<title>") + tr("Taviro Usage Report").toHtmlEscaped() +
            QStringLiteral("</title>"));
    out.add(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"));
    out.add(generator());
    out.add(QStringLiteral("<style type=\"text/css\">"));
    out.add(QStringLiteral("<!--"));
    out.add(QStringLiteral(
        ".Formatting {  font-family: Arial, Helvetica, sans-serif; font-size: 10pt; font-style: normal}"));
    out.add(QStringLiteral("-->"));
    out.add(QStringLiteral("</style>"));
    out.add(QStringLiteral("</head>"));
    out.add(QStringLiteral("<body bgcolor=\"#FFFFFF\" class=\"Formatting\">"));
    out.add(QStringLiteral("<p align=\"center\"><font size=\"+1\"><b><font color=\"#003399\">") +
            title.toHtmlEscaped() + QStringLiteral(" </font></b></font></p>"));
    out.add(QStringLiteral("<p><b><font color=\"#0000CC\">") + request.account.toHtmlEscaped() +
            QStringLiteral("</font></b></p>"));
    out.add(QStringLiteral("<table border=\"0\" cellpadding=\"5\">"));
    addRow(out, ReportCells::headings(), QStringLiteral("<font size=\"-1\" color=\"#0000CC\"><b>"));

    const QString cellOpening = QStringLiteral("<font size=\"-1\">");
    qint64 written = 0;
    log.forEachReportRow(request.filter(), [&](const SessionRow& row) {
        addRow(out, ReportCells::rowCells(row), cellOpening);
        if (rowsWritten) {
            rowsWritten(++written);
        }
    });
    out.add(QStringLiteral("  <tr>"));
    out.add(QStringLiteral("    <td colspan=\"6\">"));
    out.add(QStringLiteral("     <hr width=\"100%\" size=\"1\">"));
    out.add(QStringLiteral("    </td>"));
    out.add(QStringLiteral("  </tr>"));

    const ReportSums sums = log.reportSums(request.filter());
    const QStringList labels = ReportCells::summaryLabels();
    const QString zeroData = dataText(0);
    for (int i = 0; i < 4; ++i) {
        addRow(out,
               {QString(), labels.at(i), ReportCells::summaryTime(sums, i),
                ReportCells::summaryData(sums, i, zeroData), QString(), QString()},
               cellOpening);
    }
    addRow(out,
           {QString(), tr("# of sessions"), QString::number(sums.dates), QString::number(sums.sessions),
            QString(), QString()},
           cellOpening);
    out.add(QStringLiteral("</table>"));
    out.add(QStringLiteral("<p>&nbsp;</p>"));
    out.add(QStringLiteral("<hr width=\"100%\" size=\"1\" align=\"Left\">"));
    out.add(QStringLiteral("<p>") + tr("Copyright &copy; Orvelle. All rights reserved.") +
            QStringLiteral("</p>"));
    out.add(QStringLiteral("</body>"));
    out.add(QStringLiteral("</html>"));
    return out.flush();
}

QString ReportHtml::exportTo(const UsageLog& log, const ReportRequest& request, const QString& path,
                             const RowsWritten& rowsWritten)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (!write(log, request, file, rowsWritten)) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace taviro
