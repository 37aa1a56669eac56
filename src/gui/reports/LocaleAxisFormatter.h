#pragma once

#include <QValue3DAxisFormatter>

namespace taviro {

// The 3D chart's value labels in the locale's form, thousands separators included ("600,000"),
// with as many decimals as the tick step needs.
class LocaleAxisFormatter : public QValue3DAxisFormatter
{
public:
    explicit LocaleAxisFormatter(int decimals = 0, QObject* parent = nullptr);

protected:
    QValue3DAxisFormatter* createNewInstance() const override;
    void populateCopy(QValue3DAxisFormatter& copy) const override;
    QString stringForValue(qreal value, const QString& format) const override;

private:
    int m_decimals;
};

} // namespace taviro
