#pragma once

#include "service/ServiceReply.h"

#include "storage/SettingsStore.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace taviro {

class SystemServiceClient;

// The options window of the system service's client: the service's settings of some sections
// copied into a settings store of this program's own, in a private temporary folder, so that the
// pages read and write a store as they always do; what they change is then sent to the service,
// one SetSetting a value. The copy holds no secret: the service never gives one out.
class ServiceSettingsCopy
{
public:
    struct Change
    {
        QString section;
        QString name;
        QString value;
    };
    struct Refusal
    {
        Change change;
        ServiceReply reply;
    };
    using Sender = std::function<ServiceReply(const Change&)>;

    ServiceSettingsCopy();
    ~ServiceSettingsCopy();

    // Reads every stored value of `sections` from the service; the first failed reply otherwise.
    ServiceReply copySections(SystemServiceClient& service, const QStringList& sections);

    SettingsStore& store() { return *m_store; }
    // The files a write of the pages changes (the store's write-ahead journal among them).
    QStringList storeFiles() const;

    // Sends every value that differs from what the service holds; a refused value is put back
    // as the service holds it, so it is not sent again, and comes back with its reply.
    QList<Refusal> sendChanges(const Sender& send);

private:
    static QString keyOf(const QString& section, const QString& name);

    QTemporaryDir m_folder;
    std::unique_ptr<SettingsStore> m_store;
    QStringList m_sections;
    // What the service holds, as it reads (with its defaults), by folded section and name.
    QMap<QString, Change> m_held;
};

} // namespace taviro
