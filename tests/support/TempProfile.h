#pragma once

#include <QString>
#include <QTemporaryDir>

namespace taviro {

// A fresh profile folder for one test: points TAVIRO_HOME at a temporary directory and restores
// the previous value when it goes away.
class TempProfile
{
public:
    TempProfile();
    ~TempProfile();
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace taviro
