#include "net/SimulationFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QUuid>

#include <optional>

namespace taviro {

namespace {

// The file names a few entries and two numbers; anything much larger is not one of its kind, and
// parsing it every second would cost a core.
constexpr qint64 MaxFileBytes = 64 * 1024;

// A byte counter: a whole number of at least zero; absent reads as 0.
std::optional<quint64> counterOf(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull()) {
        return 0;
    }
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const qint64 whole = value.toInteger(-1);
    if (whole < 0 || double(whole) != value.toDouble()) {
        return std::nullopt;
    }
    return quint64(whole);
}

SimulationFile::Contents malformed(const QString& problem)
{
    SimulationFile::Contents contents;
    contents.status = SimulationFile::Status::Malformed;
    contents.problem = problem;
    return contents;
}

} // namespace

SimulationFile::SimulationFile(const QString& path)
    : m_path(path)
{}

SimulationFile::Contents SimulationFile::read() const
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray text = file.size() > MaxFileBytes ? QByteArray() : file.read(MaxFileBytes + 1);
    if (file.size() > MaxFileBytes || text.size() > MaxFileBytes) {
        return malformed(QStringLiteral("it is larger than %1 bytes").arg(MaxFileBytes));
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return malformed(QStringLiteral("it is not a JSON object"));
    }
    const QJsonObject object = document.object();
    Contents contents;
    contents.status = Status::Ok;

    const QJsonValue entries = object.value(u"entries");
    if (!entries.isUndefined() && !entries.isArray()) {
        return malformed(QStringLiteral("\"entries\" is not a list"));
    }
    for (const QJsonValue& entry : entries.toArray()) {
        if (!entry.isString()) {
            return malformed(QStringLiteral("\"entries\" holds something other than a name"));
        }
        contents.entries.append(entry.toString());
    }

    const QJsonValue connected = object.value(u"connected");
    if (!connected.isUndefined() && !connected.isNull() && !connected.isString()) {
        return malformed(QStringLiteral("\"connected\" is not a name"));
    }
    contents.connected = connected.toString();
    // Optional, and what is not text reads as no session: files without it still drive the backend.
    contents.session = object.value(u"session").toString();

    const std::optional<quint64> rx = counterOf(object.value(u"rx"));
    const std::optional<quint64> tx = counterOf(object.value(u"tx"));
    if (!rx || !tx) {
        return malformed(QStringLiteral("\"rx\" or \"tx\" is not a whole number of bytes"));
    }
    contents.rx = *rx;
    contents.tx = *tx;
    return contents;
}

bool SimulationFile::writeConnected(const QString& entryName, QString* problem) const
{
    QJsonObject object;
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            object = QJsonDocument::fromJson(file.readAll()).object();
        }
    }
    object.insert(u"connected", entryName);
    // A dial makes a connection of its own; a hang-up ends the session.
    if (entryName.isEmpty()) {
        object.remove(u"session");
    } else {
        object.insert(u"session", QUuid::createUuid().toString(QUuid::WithoutBraces));
    }

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(object).toJson()) < 0 ||
        !file.commit()) {
        if (problem) {
            *problem = file.errorString();
        }
        return false;
    }
    return true;
}

} // namespace taviro
