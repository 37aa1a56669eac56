/*
 * Writes log rows in one of three formats, handing the text to the write callback in blocks rather
 * than building the whole answer. The constructor sets up the format's opening, add appends a row
 * and writes once the pending text is large enough, and finish closes the format and writes the
 * rest. Table rows wait as cells and are aligned a block at a time against widths kept between
 * blocks.
 */
#include "cli/LogOutput.h"

#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/TableOutput.h"

namespace taviro {

namespace {

// A threshold, not a cap: rows are never split, so a written block can pass it by up to one row's
// length.
constexpr qsizetype BlockCharacters = 256 * 1024;
constexpr qsizetype TableBlockRows = 1000;

} // namespace

LogOutput::LogOutput(OutputFormat format, Write write, bool machineColumn)
    : m_format(format)
    , m_write(std::move(write))
{
    switch (m_format) {
    case OutputFormat::Json:
        m_pending = JsonOutput::logBegin();
        break;
    case OutputFormat::Csv:
        m_pending = CsvOutput::logHeader(machineColumn);
        break;
    case OutputFormat::Table:
        m_cells.append(TableOutput::logHeader(machineColumn));
        break;
    }
}

void LogOutput::add(const SessionRow& row, const QString* machine)
{
    switch (m_format) {
    case OutputFormat::Json:
        // The first row is told apart because the JSON text around it differs from that of later
        // rows.
        JsonOutput::appendLogRow(m_pending, row, m_rows == 0, machine);
        break;
    case OutputFormat::Csv:
        CsvOutput::appendLogLine(m_pending, row, machine);
        break;
    case OutputFormat::Table:
        m_cells.append(TableOutput::logCells(row, machine));
        // The header's cells count as the first block's first row, so that block has header plus
        // 999 rows.
        if (m_cells.size() >= TableBlockRows) {
            m_pending += TableOutput::aligned(m_cells, m_widths);
            m_cells.clear();
        }
        break;
    }
    ++m_rows;
    if (m_pending.size() >= BlockCharacters) {
        flush();
    }
}

void LogOutput::finish()
{
    // Runs even with no rows, so an empty log still gives whole JSON.
    if (m_format == OutputFormat::Json) {
        m_pending += JsonOutput::logEnd(m_rows == 0);
    } else if (m_format == OutputFormat::Table && !m_cells.isEmpty()) {
        m_pending += TableOutput::aligned(m_cells, m_widths);
        m_cells.clear();
    }
    flush();
}

void LogOutput::flush()
{
    if (!m_pending.isEmpty()) {
        m_write(m_pending);
        // The block's room is used again for the next one.
        m_pending.resize(0);
    }
}

} // namespace taviro
