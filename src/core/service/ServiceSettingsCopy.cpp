/*
 * Mirrors chosen sections of the service's settings into a settings store in a temporary folder
 * and later sends back the values that differ. copySections fills both the store and m_held, the
 * service's view keyed by folded section and name. sendChanges compares the store with m_held,
 * sends each difference through the given sender and, on a refusal, writes the held value back.
 * copySections must run before sendChanges, which only walks the sections that were copied.
 */
#include "service/ServiceSettingsCopy.h"

#include "service/SystemServiceClient.h"

#include "storage/SettingsCatalogue.h"

#include <QDir>

namespace taviro {

namespace {

const QString CopyFileName = QStringLiteral("settings.db");

} // namespace

// QTemporaryDir replaces the XXXXXX with a unique part; m_folder is initialised before m_store, so
// the store's path lies inside a folder that already exists.
ServiceSettingsCopy::ServiceSettingsCopy()
    : m_folder(QDir::temp().filePath(QStringLiteral("taviro-options-XXXXXX")))
    , m_store(std::make_unique<SettingsStore>(m_folder.filePath(CopyFileName)))
{}

ServiceSettingsCopy::~ServiceSettingsCopy() = default;

QString ServiceSettingsCopy::keyOf(const QString& section, const QString& name)
{
    // The newline keeps section "ab" with name "c" apart from section "a" with name "bc".
    return section.trimmed().toCaseFolded() + QLatin1Char('\n') + name.trimmed().toCaseFolded();
}

ServiceReply ServiceSettingsCopy::copySections(SystemServiceClient& service, const QStringList& sections)
{
    for (const QString& section : sections) {
        QStringList names;
        if (ServiceReply reply = service.settingNames(section, &names); !reply.ok()) {
            return reply;
        }
        // A section counts as copied once its names were read, even if one of its values then
        // fails.
        m_sections.append(section);
        for (const QString& name : names) {
            QString value;
            if (ServiceReply reply = service.setting(section, name, &value); !reply.ok()) {
                return reply;
            }
            m_store->writeSetting(section, name, value);
            m_held.insert(keyOf(section, name), Change{section, name, value});
        }
    }
    return {};
}

QStringList ServiceSettingsCopy::storeFiles() const
{
    const QString file = m_folder.filePath(CopyFileName);
    return {file, file + QStringLiteral("-wal")};
}

QList<ServiceSettingsCopy::Refusal> ServiceSettingsCopy::sendChanges(const Sender& send)
{
    QList<Refusal> refusals;
    for (const QString& section : std::as_const(m_sections)) {
        QStringList names = m_store->listSettingNames(section);
        // A value the pages removed reads as its default again.
        for (const Change& held : std::as_const(m_held)) {
            if (held.section == section && !names.contains(held.name, Qt::CaseInsensitive)) {
                names.append(held.name);
            }
        }
        for (const QString& name : std::as_const(names)) {
            const QString key = keyOf(section, name);
            const QString value = m_store->readSetting(section, name);
            const auto held = m_held.constFind(key);
            // A name the service never listed is compared against the catalogue default.
            const QString heldValue =
                held != m_held.constEnd() ? held->value : SettingsCatalogue::defaultValue(section, name);
            if (value == heldValue) {
                continue;
            }
            const Change change{section, name, value};
            const ServiceReply reply = send(change);
            if (reply.ok()) {
                m_held.insert(key, change);
                continue;
            }
            m_store->writeSetting(section, name, heldValue);
            refusals.append(Refusal{change, reply});
        }
    }
    return refusals;
}

} // namespace taviro
