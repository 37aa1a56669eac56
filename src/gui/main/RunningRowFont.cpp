/*
 * Passes every role of the source model through unchanged, except that rows the history model
 * marks running get the bold font.
 */
#include "main/RunningRowFont.h"

#include "models/HistoryModel.h"

namespace taviro {

void RunningRowFont::setBaseFont(const QFont& font)
{
    m_bold = font;
    m_bold.setBold(true);
}

QVariant RunningRowFont::data(const QModelIndex& index, int role) const
{
    if (role == Qt::FontRole && index.data(HistoryModel::RunningRole).toBool()) {
        return m_bold;
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace taviro
