#pragma once

#include <QFont>
#include <QIdentityProxyModel>

namespace taviro {

// The history list as a view shows it: the running session's line, which the model marks, in bold.
class RunningRowFont : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The list's own font, made bold for the running line.
    void setBaseFont(const QFont& font);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QFont m_bold;
};

} // namespace taviro
