/*
 * Reads and writes the shared log's two values of "Options" through SettingsStore. machineId is
 * the only call that can write on reading: it keeps a stored id that parses as a UUID and
 * otherwise makes and stores a new one.
 */
#include "storage/settings/SharedLogSettings.h"

#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace taviro {

SharedLogSettings::SharedLogSettings(SettingsStore& store)
    : m_store(store)
{}

QString SharedLogSettings::connectionString() const
{
    return m_store.readSetting(SettingsCatalogue::optionsSection(), u"SharedLog"_s);
}

bool SharedLogSettings::setConnectionString(const QString& conninfo)
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"SharedLog"_s, conninfo);
}

QString SharedLogSettings::machineId()
{
    const QString stored = m_store.readSetting(SettingsCatalogue::optionsSection(), u"SharedLogMachine"_s);
    // QUuid::fromString gives the null UUID for text that is not a UUID, so a missing or damaged
    // value falls through to making a new id.
    if (!QUuid::fromString(stored).isNull()) {
        return stored;
    }
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Returning the made id when it could not be stored would let the next call make a different
    // one, so the caller gets empty text instead.
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"SharedLogMachine"_s, made) ? made
                                                                                                  : QString();
}

} // namespace taviro
